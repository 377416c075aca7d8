#include "main/services/PhotoRotator.h"

#include "platform/PictureFiles.h"
#include "platform/view/Timeline.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QImageReader>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <limits>

namespace kb {

namespace {

// Decodes a picture no larger than kMaxImageSide on its long side; a null image when it cannot be
// read whole (a cut-off JPEG would show its missing part grey).
QImage decodeBounded(const QString& file) {
    QFile device(file);
    if (!device.open(QIODevice::ReadOnly)) return {};
    return PictureFiles::readWhole(device, [](QImageReader& reader) {
        reader.setAutoTransform(true);
        const QSize size = reader.size();
        if (size.isValid() && std::max(size.width(), size.height()) > PhotoRotator::kMaxImageSide)
            reader.setScaledSize(
                size.scaled(PhotoRotator::kMaxImageSide, PhotoRotator::kMaxImageSide, Qt::KeepAspectRatio));
    });
}

}  // namespace

PhotoRotator::PhotoRotator(QObject* parent)
    : QObject(parent), random_([](qsizetype n) { return static_cast<qsizetype>(QRandomGenerator::global()->bounded(quint64(n))); }) {
    connect(&timer_, &QTimer::timeout, this, view::PauseGate::deferWhilePaused(this, [this] { next(); }));
}

PhotoRotator::~PhotoRotator() = default;

QStringList PhotoRotator::images(const std::optional<QString>& folder) {
    if (!folder) return {};
    const QDir dir(*folder);
    if (!dir.exists() || !QFileInfo(*folder).isReadable()) return {};
    static const QMimeDatabase mimes;
    QStringList out;
    // Without QDir::Hidden, dot files are skipped; folders are not listed at all.
    for (const QFileInfo& entry : dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted)) {
        const QMimeType type = mimes.mimeTypeForFile(entry, QMimeDatabase::MatchExtension);
        if (type.isValid() && type.name().startsWith(QLatin1String("image/"))) out << entry.absoluteFilePath();
    }
    return out;
}

void PhotoRotator::configure(const std::optional<QString>& folder, int intervalMinutes) {
    if (folder != folder_) {
        folder_ = folder;
        files_ = images(folder);
        next();
    }
    timer_.stop();
    if (intervalMinutes >= 1) {
        // QTimer counts milliseconds in an int: longer intervals wait the longest it can.
        constexpr int kMaxMinutes = std::numeric_limits<int>::max() / 60000;
        timer_.start(std::min(intervalMinutes, kMaxMinutes) * 60000);
    }
}

void PhotoRotator::next() {
    if (files_.isEmpty()) {
        ++loadSequence_;
        setImage(QImage());
        return;
    }
    QString choice;
    if (files_.size() == 1) {
        choice = files_.front();
    } else {
        QStringList candidates;
        for (const QString& f : files_)
            if (!last_ || f != *last_) candidates << f;
        if (candidates.isEmpty()) return;
        const qsizetype pick = std::clamp<qsizetype>(random_(candidates.size()), 0, candidates.size() - 1);
        choice = candidates[pick];
    }
    last_ = choice;
    load(choice);
}

void PhotoRotator::load(const QString& file) {
    const quint64 sequence = ++loadSequence_;
    auto* watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, sequence, file] {
        watcher->deleteLater();
        if (sequence != loadSequence_) return;
        QImage image = watcher->result();
        if (image.isNull()) return skip(file);
        shown_ = file;
        setImage(std::move(image));
    });
    watcher->setFuture(QtConcurrent::run(decodeBounded, file));
}

void PhotoRotator::skip(const QString& file) {
    files_.removeAll(file);
    // The picture on show stays until another one is decoded, and is not chosen again at once.
    if (!files_.isEmpty()) last_ = shown_;
    next();
}

void PhotoRotator::setImage(QImage image) {
    image_ = std::move(image);
    emit imageChanged();
}

}  // namespace kb
