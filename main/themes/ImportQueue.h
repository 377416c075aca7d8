#pragma once
// Theme files opened with the application (from the command line or handed over by a later
// launch). Files are read a few milliseconds' worth per turn of the event loop, so the widgets keep
// drawing while many arrive; a request is answered once all its files are read, and what was read
// goes into the store in a later turn with one write, however many files that is (the store can
// hold many megabytes). At most `capacity` files wait at a time; the files of a request beyond
// that are refused at once and counted in one alert. A file whose desktop would not fit in the
// saved desktops besides those read before it is refused as it is read. Main thread.
#include "main/themes/ThemeFiles.h"
#include "platform/SingleInstance.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace kb {

class ThemeStore;

class ImportQueue : public QObject {
    Q_OBJECT
public:
    static constexpr int capacity = 50;

    // Imports into `store`; nullptr means the shared store.
    explicit ImportQueue(ThemeStore* store = nullptr, QObject* parent = nullptr);
    ~ImportQueue() override;

    using Done = std::function<void(const std::vector<RefusedFile>& refused)>;
    // Queues `files` (absolute native paths) in order. `done`, when given, gets the files that were
    // not imported and why, once each of them was read (before the store is written).
    void add(const QList<QByteArray>& files, Done done = {});
    // Files waiting to be read or to be stored.
    int pending() const { return static_cast<int>(queue_.size() + read_.size()); }

    // How long one turn reads files for (at least one file).
    static constexpr int kReadBudgetMs = 20;

    // The alert for `count` files refused because too many were waiting.
    static ThemeFiles::Alert tooManyAlert(int count);

signals:
    // Files were imported into the store (one signal per write).
    void imported();
    // A file that could not be imported (its failure alert), or a request over the capacity.
    void alert(const ThemeFiles::Alert& alert);

private:
    struct Request;
    void step();
    void write();
    ThemeStore& store() const;
    static void finish(Request& request);

    ThemeStore* store_;
    std::deque<std::pair<QByteArray, std::shared_ptr<Request>>> queue_;
    std::vector<ThemeFiles::Contents> read_;  // read, waiting for the store's write
    std::vector<QByteArray> readPaths_;       // their files
    qint64 pendingBytes_ = 0;                 // the room they will take there
    QTimer timer_, storeTimer_;
};

}  // namespace kb
