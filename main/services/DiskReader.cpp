#include "main/services/DiskReader.h"

#include "main/services/ServicesLog.h"
#include "platform/proc/SysRoot.h"
#include "platform/proc/TextFields.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>

namespace kb {

namespace tf = textfields;

namespace {

// mountinfo escapes blank, tab, line feed and backslash as three octal digits.
QString unescapeOctal(std::string_view s) {
    QByteArray out;
    out.reserve(static_cast<qsizetype>(s.size()));
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 3 < s.size()) {
            const char a = s[i + 1], b = s[i + 2], c = s[i + 3];
            if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && c >= '0' && c <= '7') {
                out.append(static_cast<char>((a - '0') * 64 + (b - '0') * 8 + (c - '0')));
                i += 3;
                continue;
            }
        }
        out.append(s[i]);
    }
    return QString::fromUtf8(out);
}

// udev writes unsafe characters of a label link name as \xHH.
QString unescapeHex(const QString& name) {
    const QByteArray in = QFile::encodeName(name);
    QByteArray out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == '\\' && i + 3 < in.size() && in[i + 1] == 'x') {
            bool ok = false;
            const int v = in.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) {
                out.append(static_cast<char>(v));
                i += 3;
                continue;
            }
        }
        out.append(in[i]);
    }
    return QString::fromUtf8(out);
}

// Names from outside are drawn as plain text, but control characters never belong in one.
QString withoutControls(QString s) {
    s.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
    return s;
}

bool isUnder(const QString& path, const char* dir) {
    const QLatin1String d(dir);
    return path == d || (path.startsWith(d) && path.size() > d.size() && path[d.size()] == QLatin1Char('/'));
}

bool isSystemTree(const QString& mp) {
    if (isUnder(mp, "/run/media")) return false;
    for (const char* d : {"/proc", "/sys", "/dev", "/run", "/boot", "/efi", "/snap"})
        if (isUnder(mp, d)) return true;
    return false;
}

QString lastComponent(const QString& path) {
    QString p = path;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/'))) p.chop(1);
    const auto slash = p.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? p : p.mid(slash + 1);
}

// Device path (as seen from `root`, cleaned, symlinks resolved) → label.
QHash<QString, QString> readLabels(const QString& root) {
    QHash<QString, QString> labels;
    const QString dir = sysroot::path(root, QStringLiteral("/dev/disk/by-label"));
    for (const QString& name : sysroot::entries(dir)) {
        const QFileInfo link(dir + QLatin1Char('/') + name);
        const QString target = link.canonicalFilePath();
        if (!target.isEmpty()) labels.insert(target, withoutControls(unescapeHex(name)));
    }
    return labels;
}

}  // namespace

std::vector<MountEntry> parseMountinfo(std::string_view text) {
    std::vector<MountEntry> out;
    tf::forEachLine(text, [&](std::string_view line) {
        // id parent major:minor root mountpoint options [optional…] - fstype source superoptions
        std::string_view rest = line;
        tf::nextField(rest);
        tf::nextField(rest);
        const auto device = tf::nextField(rest);
        const auto root = tf::nextField(rest);
        const auto mountPoint = tf::nextField(rest);
        if (mountPoint.empty()) return;
        for (;;) {
            const auto f = tf::nextField(rest);
            if (f.empty()) return;  // no separator: damaged line
            if (f == "-") break;
        }
        const auto fsType = tf::nextField(rest);
        const auto source = tf::nextField(rest);
        if (fsType.empty()) return;
        out.push_back({QString::fromLatin1(device.data(), static_cast<qsizetype>(device.size())), unescapeOctal(root),
                       unescapeOctal(mountPoint), unescapeOctal(fsType), unescapeOctal(source)});
    });
    return out;
}

bool isNetworkFileSystem(const QString& t) {
    static const QSet<QString> types = {
        QStringLiteral("nfs"),       QStringLiteral("nfs4"),      QStringLiteral("cifs"),
        QStringLiteral("smb3"),      QStringLiteral("smbfs"),     QStringLiteral("9p"),
        QStringLiteral("afs"),       QStringLiteral("ceph"),      QStringLiteral("glusterfs"),
        QStringLiteral("fuse.sshfs"), QStringLiteral("fuse.davfs2"), QStringLiteral("davfs"),
        QStringLiteral("fuse.rclone"), QStringLiteral("fuse.s3fs"), QStringLiteral("fuse.gvfsd-fuse"),
    };
    return types.contains(t);
}

std::vector<MountEntry> volumeMounts(const std::vector<MountEntry>& entries) {
    std::vector<MountEntry> out;
    QSet<QString> seenDevices;
    // The root file system is the last mount on "/" (an early rootfs or a chroot's mount lies under
    // it). It is always listed, and its device is not listed again under another name.
    const auto root = std::find_if(entries.rbegin(), entries.rend(),
                                   [](const MountEntry& e) { return e.mountPoint == QLatin1String("/"); });
    if (root != entries.rend()) {
        out.push_back(*root);
        seenDevices.insert(root->device);
    }
    for (const auto& e : entries) {
        if (e.mountPoint == QLatin1String("/")) continue;
        const bool network = isNetworkFileSystem(e.fsType);
        if (!network && !e.source.startsWith(QLatin1String("/dev/"))) continue;
        if (e.root != QLatin1String("/")) continue;  // bind mount of a sub-folder
        if (isSystemTree(e.mountPoint)) continue;
        if (e.fsType == QLatin1String("squashfs")) continue;
        if (seenDevices.contains(e.device)) continue;  // btrfs subvolumes, bind mounts of a whole device
        seenDevices.insert(e.device);
        out.push_back(e);
    }
    return out;
}

std::optional<VolumeCapacity> DiskReader::statReal(const MountEntry& e) {
    return isNetworkFileSystem(e.fsType) ? statNetworkVolume(e.mountPoint) : statVolume(e.mountPoint);
}

std::vector<DiskInfo> DiskReader::read(const QString& root, const StatFunction& stat) {
    const auto text = sysroot::readFile(sysroot::path(root, QStringLiteral("/proc/self/mountinfo")), 4 << 20);
    if (!text) {
        logOnce(lcReaders(), QtWarningMsg, QStringLiteral("Volumes unavailable: cannot read /proc/self/mountinfo under ") + root);
        return {};
    }
    const auto mounts = volumeMounts(parseMountinfo(std::string_view(text->constData(), static_cast<std::size_t>(text->size()))));
    const auto labels = readLabels(root);
    std::vector<DiskInfo> out;
    for (const auto& m : mounts) {
        const auto cap = stat(m);
        if (!cap || cap->total < 1) continue;
        DiskInfo d;
        d.path = m.mountPoint;
        d.isRoot = m.mountPoint == QLatin1String("/");
        d.total = cap->total;
        d.free = std::clamp<std::int64_t>(cap->free, 0, cap->total);
        QString label;
        if (m.source.startsWith(QLatin1String("/dev/"))) {
            const QString dev = QFileInfo(sysroot::path(root, m.source)).canonicalFilePath();
            if (!dev.isEmpty()) label = labels.value(dev);
        }
        // The computer's own disk is named as the desktop names it, not "/".
        d.name = !label.isEmpty() ? label : d.isRoot ? QStringLiteral("Hard Disk") : withoutControls(lastComponent(m.mountPoint));
        out.push_back(std::move(d));
    }
    std::stable_sort(out.begin(), out.end(), [](const DiskInfo& a, const DiskInfo& b) {
        if (a.isRoot != b.isRoot) return a.isRoot;
        return a.name < b.name;
    });
    return out;
}

}  // namespace kb
