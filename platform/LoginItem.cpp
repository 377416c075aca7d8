#include "platform/LoginItem.h"

#include "platform/AtomicFile.h"
#include "platform/BundleInfo.h"
#include "platform/DesktopEntries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kb {

namespace {
QString configHomeFromEnvironment() {
    const QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
    return home.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : home;
}

QStringList configDirsFromEnvironment() {
    QString dirs = qEnvironmentVariable("XDG_CONFIG_DIRS");
    if (dirs.isEmpty()) dirs = QStringLiteral("/etc/xdg");
    return dirs.split(':', Qt::SkipEmptyParts);
}

QString entryName() { return QString::fromLatin1(BundleInfo::kDefaultIdentifier) + QStringLiteral(".desktop"); }

bool sameProgram(const QString& a, const QString& b) {
    if (a == b) return true;
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}
}  // namespace

LoginItem::LoginItem(QString program, QString configHome, QStringList configDirs)
    : program_(std::move(program)),
      configHome_(configHome.isEmpty() ? configHomeFromEnvironment() : std::move(configHome)),
      configDirs_(configDirs.isEmpty() ? configDirsFromEnvironment() : std::move(configDirs)) {}

QString LoginItem::path() const { return configHome_ + QStringLiteral("/autostart/") + entryName(); }

std::optional<QString> LoginItem::systemEntry() const {
    for (const QString& dir : configDirs_) {
        const QString candidate = dir + QStringLiteral("/autostart/") + entryName();
        if (QFileInfo(candidate).isFile()) return candidate;
    }
    return std::nullopt;
}

LoginItem::Status LoginItem::status() const {
    QString file = path();
    if (!QFileInfo(file).isFile()) {
        const auto system = systemEntry();
        if (!system) return Status::notRegistered;
        file = *system;
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return Status::notRegistered;
    const DesktopEntries::Entry entry = DesktopEntries::parse(f.read(1 << 20));
    if (entry.hidden || !entry.autostartEnabled) return Status::disabled;
    const auto argv = DesktopEntries::splitExec(entry.exec);
    if (!argv || argv->isEmpty() || !sameProgram(argv->front(), program_)) return Status::otherProgram;
    return Status::enabled;
}

QByteArray LoginItem::entryText(const QString& program) {
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=Kestrelboard\n"
                          "Comment=Live widgets on your desktop, dressed in thirty skins\n"
                          "Icon=%1\n"
                          "Exec=%2\n"
                          "Terminal=false\n"
                          "StartupWMClass=%3\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(QString::fromLatin1(BundleInfo::kDefaultIdentifier),
             DesktopEntries::escapeValue(DesktopEntries::execArgument(program)),
             QString::fromLatin1(BundleInfo::kWindowClass))
        .toUtf8();
}

std::optional<QString> LoginItem::setEnabled(bool on) const {
    const QString folder = configHome_ + QStringLiteral("/autostart");
    const bool systemHasOne = systemEntry().has_value();
    if (!on && !systemHasOne) {
        if (!QFileInfo::exists(path())) return std::nullopt;
        QFile file(path());
        if (!file.remove()) return QStringLiteral("%1 could not be removed: %2").arg(path(), file.errorString());
        return std::nullopt;
    }
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        return QStringLiteral("The folder %1 could not be made.").arg(folder);
    // Off while the system starts us: our entry of the same name hides the system's.
    const QByteArray text = on ? entryText(program_)
                               : QByteArrayLiteral("[Desktop Entry]\nType=Application\nName=Kestrelboard\nHidden=true\n");
    QString error;
    if (!writeFileAtomically(path(), text, &error)) return QStringLiteral("%1 could not be written: %2").arg(path(), error);
    return std::nullopt;
}

}  // namespace kb
