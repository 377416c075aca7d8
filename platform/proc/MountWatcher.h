#pragma once
// Tells when a file system is mounted or unmounted. The kernel flags /proc/self/mountinfo with
// POLLPRI when the mount table changes (proc(5)); a socket notifier of the Exception kind waits
// for exactly that. Where the file cannot be opened, nothing is ever reported.
#include <QObject>
#include <QString>

class QSocketNotifier;

namespace kb {

class MountWatcher : public QObject {
    Q_OBJECT
public:
    explicit MountWatcher(const QString& root = QStringLiteral("/"), QObject* parent = nullptr);
    ~MountWatcher() override;

signals:
    void changed();

private:
    void onActivated();
    int fd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace kb
