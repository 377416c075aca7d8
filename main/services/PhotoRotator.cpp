#include "main/services/PhotoRotator.h"

#include "platform/view/Timeline.h"

#include <QDir>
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

// Decodes a picture no larger than kMaxImageSide on its long side; a null image when unreadable.
QImage decodeBounded(const QString& file) {
    QImageReader reader(file);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && std::max(size.width(), size.height()) > PhotoRotator::kMaxImageSide)
        reader.setScaledSize(size.scaled(PhotoRotator::kMaxImageSide, PhotoRotator::kMaxImageSide, Qt::KeepAspectRatio));
    return reader.read();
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
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, sequence] {
        watcher->deleteLater();
        if (sequence == loadSequence_) setImage(watcher->result());
    });
    watcher->setFuture(QtConcurrent::run(decodeBounded, file));
}

void PhotoRotator::setImage(QImage image) {
    image_ = std::move(image);
    emit imageChanged();
}

}  // namespace kb
