#include "main/themes/ImportQueue.h"

#include "main/themes/ThemeStore.h"

#include <QElapsedTimer>
#include <utility>

namespace kb {

struct ImportQueue::Request {
    int left = 0;
    std::vector<RefusedFile> refused;
    Done done;
};

ImportQueue::ImportQueue(ThemeStore* store, QObject* parent) : QObject(parent), store_(store) {
    timer_.setSingleShot(true);
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &ImportQueue::step);
    storeTimer_.setSingleShot(true);
    storeTimer_.setInterval(0);
    connect(&storeTimer_, &QTimer::timeout, this, &ImportQueue::write);
}

ImportQueue::~ImportQueue() = default;

ThemeFiles::Alert ImportQueue::tooManyAlert(int count) {
    return {count == 1 ? QStringLiteral("1 theme file wasn't opened") : QStringLiteral("%1 theme files weren't opened").arg(count),
            QStringLiteral("Kestrelboard opens up to %1 theme files at a time. Open the others once these are in My Themes.")
                .arg(capacity)};
}

void ImportQueue::add(const QList<QByteArray>& files, Done done) {
    auto request = std::make_shared<Request>();
    request->done = std::move(done);
    int over = 0;
    for (const QByteArray& file : files) {
        if (pending() >= capacity) {
            request->refused.push_back({file, QStringLiteral("too many files at once (up to %1)").arg(capacity)});
            ++over;
            continue;
        }
        queue_.emplace_back(file, request);
        ++request->left;
    }
    if (request->left == 0) finish(*request);
    else if (!timer_.isActive()) timer_.start();
    if (over > 0) emit alert(tooManyAlert(over));
}

void ImportQueue::step() {
    std::vector<ThemeFiles::Alert> alerts;
    QElapsedTimer turn;
    turn.start();
    for (int taken = 0; !queue_.empty() && (taken == 0 || turn.elapsed() < kReadBudgetMs); ++taken) {
        auto [file, request] = std::move(queue_.front());
        queue_.pop_front();
        ThemeFiles::ReadResult result = ThemeFiles::readNativePath(file);
        if (result.contents && !ThemeFiles::reserveRoom(*result.contents, store(), pendingBytes_))
            result = {std::nullopt, ThemeFiles::fullAlert(file), ThemeFiles::fullReason};
        if (result.contents) {
            read_.push_back(std::move(*result.contents));
            readPaths_.push_back(file);
        }
        else request->refused.push_back({file, result.reason});
        if (--request->left == 0) finish(*request);
        if (result.alert) alerts.push_back(std::move(*result.alert));
    }
    // The store is written in a later turn, after the answers have left.
    if (!queue_.empty()) timer_.start();
    else if (!read_.empty()) storeTimer_.start();
    // Last: showing an alert may wait for the user while the queue goes on.
    for (const ThemeFiles::Alert& a : alerts) emit alert(a);
}

ThemeStore& ImportQueue::store() const { return store_ ? *store_ : ThemeStore::shared(); }

void ImportQueue::write() {
    pendingBytes_ = 0;
    if (read_.empty()) return;
    const std::vector<QByteArray> paths = std::exchange(readPaths_, {});
    if (!ThemeFiles::add(std::exchange(read_, {}), store()).empty()) {
        emit imported();
        return;
    }
    // The room was there as they were read; the settings file as a whole had none left.
    for (const QByteArray& path : paths) emit alert(ThemeFiles::fullAlert(path));
}

void ImportQueue::finish(Request& request) {
    if (request.done) std::exchange(request.done, {})(request.refused);
}

}  // namespace kb
