#include "main/themes/ImportQueue.h"

#include "main/themes/ThemeStore.h"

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
        if (queue_.size() >= static_cast<size_t>(capacity)) {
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
    if (queue_.empty()) return;
    auto [file, request] = std::move(queue_.front());
    queue_.pop_front();
    const ThemeFiles::ImportResult result =
        store_ ? ThemeFiles::importNativePath(file, *store_) : ThemeFiles::importNativePath(file, ThemeStore::shared());
    if (!result.imported) request->refused.push_back({file, result.reason});
    if (--request->left == 0) finish(*request);
    if (!queue_.empty()) timer_.start();
    if (result.imported) emit imported();
    // Last: showing the alert may wait for the user while the queue goes on.
    if (!result.imported && result.alert) emit alert(*result.alert);
}

void ImportQueue::finish(Request& request) {
    if (request.done) std::exchange(request.done, {})(request.refused);
}

}  // namespace kb
