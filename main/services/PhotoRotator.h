#pragma once
// The photo faces' rotator.
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <optional>

namespace kb {

// Shows the pictures of one folder one at a time, in a random order that never shows the same file
// twice in a row, moving on by itself every few minutes. Each photo face owns its own rotator.
class PhotoRotator : public QObject {
    Q_OBJECT
public:
    // Pictures are decoded off the main thread and scaled to fit this many pixels on their long side.
    static constexpr int kMaxImageSide = 2048;

    explicit PhotoRotator(QObject* parent = nullptr);
    ~PhotoRotator() override;

    // Takes the folder and the interval: lists the folder when it differs from the stored one and
    // shows a picture of it; always sets up the timer anew (none for 0 or fewer minutes).
    void configure(const std::optional<QString>& folder, int intervalMinutes);
    // Shows another picture of the listed files (the same one only when it is the only one).
    void next();

    // The image files directly inside a folder, hidden files and sub-folders left out, in listing
    // order. An unreadable folder gives an empty list.
    static QStringList images(const std::optional<QString>& folder);

    // The picture shown now; null while there is none. A newly chosen picture replaces it once
    // decoded. A file that cannot be decoded whole (not a picture, cut off) leaves the listed files
    // and another one is chosen at once; with none left the picture is null.
    const QImage& image() const { return image_; }
    const QStringList& files() const { return files_; }
    const std::optional<QString>& folder() const { return folder_; }
    const std::optional<QString>& last() const { return last_; }
    bool timerActive() const { return timer_.isActive(); }
    int timerIntervalMs() const { return timer_.interval(); }

    // The random choice among n candidates (0 … n-1); tests make it predictable.
    void setRandom(std::function<qsizetype(qsizetype n)> random) { random_ = std::move(random); }

signals:
    // Emitted whenever `image` is assigned.
    void imageChanged();

private:
    void setImage(QImage image);
    void load(const QString& file);
    void skip(const QString& file);

    QImage image_;
    QStringList files_;
    std::optional<QString> folder_;
    std::optional<QString> last_;
    std::optional<QString> shown_;  // the file `image_` came from
    QTimer timer_;
    std::function<qsizetype(qsizetype)> random_;
    quint64 loadSequence_ = 0;  // a decode finishing after a newer choice is dropped
};

}  // namespace kb
