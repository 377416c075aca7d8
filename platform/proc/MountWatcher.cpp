#include "platform/proc/MountWatcher.h"

#include "platform/proc/SysRoot.h"

#include <QFile>
#include <QSocketNotifier>
#include <fcntl.h>
#include <unistd.h>

namespace kb {

MountWatcher::MountWatcher(const QString& root, QObject* parent) : QObject(parent) {
    const QByteArray path = QFile::encodeName(sysroot::path(root, QStringLiteral("/proc/self/mountinfo")));
    fd_ = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return;
    onActivated();  // the flag is raised until the file has been read once
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Exception, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        onActivated();
        emit changed();
    });
}

MountWatcher::~MountWatcher() {
    delete notifier_;
    if (fd_ >= 0) ::close(fd_);
}

void MountWatcher::onActivated() {
    // Reading the table to its end acknowledges the change; otherwise poll keeps reporting it.
    ::lseek(fd_, 0, SEEK_SET);
    char buf[8192];
    while (::read(fd_, buf, sizeof buf) > 0) {}
}

}  // namespace kb
