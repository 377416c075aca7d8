#pragma once
// The desktop picture without waiting on the main thread. Asking the desktop runs a tool or a bus
// call that may hang for seconds, so every set and every question goes to the backend
// (DesktopPicture::shared()) on one worker thread of its own, in the order given, and the answer
// comes back on the main thread. The last answer for each screen is kept: drawing reads that and
// never asks. Main thread only.
#include "platform/desktop/DesktopPicture.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QThreadPool>

#include <functional>
#include <optional>

namespace kb {

class AsyncDesktopPicture : public QObject {
    Q_OBJECT
public:
    using SetDone = std::function<void(const QStringList& errors)>;
    using CurrentDone = std::function<void(const std::optional<QString>& path)>;

    // At quit the work still queued gets this long before it is dropped.
    static constexpr int kQuitGraceMs = 2000;

    // Made on first use, kept until the process ends.
    static AsyncDesktopPicture& shared();

    // Sets the screens' pictures; `done` gets one text per assignment, empty where it worked.
    // The screens that got their picture are known to show it from then on. `answered`, when
    // given, hears the same on the worker thread the moment the desktop answered: also during the
    // quit, when `done` no longer comes.
    void set(const QList<PictureAssignment>& assignments, SetDone done = {}, SetDone answered = {});
    // Asks what the screen shows; `done` gets the answer. While the screen is being asked, a
    // second question waits for the same answer.
    void ask(const DesktopScreen& screen, CurrentDone done = {});
    // Asks whether the desktop shows no picture at all (DesktopPicture::showsNoPicture); `done`
    // gets the answer.
    void askShowsNoPicture(std::function<void(bool none)> done);
    // The last answer about the screen; nothing before the first.
    std::optional<QString> known(const DesktopScreen& screen) const;
    // The same, asking again in the background when there is no answer yet or it is older than
    // `maxAgeMs`.
    std::optional<QString> keptFresh(const DesktopScreen& screen, int maxAgeMs);

    // Waits for the work under way, drops what is queued and forgets every answer; answers still
    // on their way are dropped too. A hung desktop tool is given up at once.
    void settle();

    // What answers are kept under: the screen's output name, else its position.
    static QString key(const DesktopScreen& screen);

signals:
    // A screen's known picture changed.
    void changed();

private:
    AsyncDesktopPicture();
    struct Known {
        std::optional<QString> path;
        QElapsedTimer age;
    };
    void remember(const QString& key, const std::optional<QString>& path);

    QThreadPool worker_;
    quint64 generation_ = 0;  // raised by settle(): older answers are dropped
    QHash<QString, Known> known_;
    QHash<QString, QList<CurrentDone>> asking_;  // screens being asked, with who waits
};

}  // namespace kb
