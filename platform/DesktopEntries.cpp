#include "platform/DesktopEntries.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>

namespace kb::DesktopEntries {

QStringList applicationFolders() {
    QStringList folders;
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty()) dataHome = QDir::homePath() + "/.local/share";
    folders << dataHome + "/applications";
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty()) dataDirs = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString& dir : dataDirs.split(':', Qt::SkipEmptyParts)) folders << dir + "/applications";
    folders << dataHome + "/flatpak/exports/share/applications" << QStringLiteral("/var/lib/flatpak/exports/share/applications");
    folders.removeDuplicates();
    return folders;
}

QString find(const QString& desktopId, const QStringList& folders) {
    // An id never names a path: refuse separators so it cannot leave the folders.
    if (desktopId.isEmpty() || desktopId.contains('/') || !desktopId.endsWith(QLatin1String(".desktop"))) return {};
    for (const QString& folder : folders) {
        const QString path = folder + '/' + desktopId;
        if (QFileInfo(path).isFile()) return path;
        // "org-gnome-foo.desktop" may live as org/gnome-foo.desktop in a subfolder.
        QString sub = desktopId;
        for (int i = sub.indexOf('-'); i >= 0; i = sub.indexOf('-', i + 1)) {
            QString candidate = sub;
            candidate[i] = '/';
            if (QFileInfo(folder + '/' + candidate).isFile()) return folder + '/' + candidate;
        }
    }
    return {};
}

std::optional<QStringList> splitExec(const QString& exec) {
    QStringList args;
    QString current;
    bool inArg = false, quoted = false;
    for (int i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == '\\' && i + 1 < exec.size() && QStringLiteral("\"`$\\").contains(exec[i + 1])) {
                current += exec[++i];
            } else if (c == '%' && i + 1 < exec.size() && exec[i + 1] == '%') {
                current += exec[++i];
            } else if (c == '"') {
                quoted = false;
            } else {
                current += c;
            }
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\n') {
            if (inArg) args << current;
            current.clear();
            inArg = false;
        } else if (c == '"') {
            quoted = true;
            inArg = true;
        } else if (c == '%' && i + 1 < exec.size()) {
            const QChar code = exec[++i];
            if (code == '%') current += '%';
            inArg = inArg || code == '%';
            // Every other field code (%f %F %u %U %i %c %k and the deprecated ones) expands to
            // nothing here: we never pass files or URLs.
        } else {
            current += c;
            inArg = true;
        }
    }
    if (quoted) return std::nullopt;
    if (inArg) args << current;
    return args;
}

QString execArgument(const QString& argument) {
    // The desktop-entry format's reserved characters: an argument with one of them must be quoted.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    const bool quoted = argument.isEmpty() || std::any_of(argument.cbegin(), argument.cend(), [](QChar c) { return reserved.contains(c); });
    QString out = quoted ? QStringLiteral("\"") : QString();
    for (const QChar c : argument) {
        if (quoted && (c == '"' || c == '`' || c == '$' || c == '\\')) out += '\\';
        else if (c == '%') out += '%';
        out += c;
    }
    return quoted ? out + '"' : out;
}

QString escapeValue(const QString& value) {
    QString out;
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == '\\') out += QLatin1String("\\\\");
        else if (c == '\n') out += QLatin1String("\\n");
        else if (c == '\t') out += QLatin1String("\\t");
        else if (c == '\r') out += QLatin1String("\\r");
        else if (c == ' ' && i == 0) out += QLatin1String("\\s");  // a reader trims leading spaces
        else out += c;
    }
    return out;
}

Entry parse(const QByteArray& text) {
    Entry entry;
    bool inMain = false;
    for (const QByteArray& rawLine : text.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.startsWith('[')) {
            inMain = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inMain || line.startsWith('#')) continue;
        const int eq = line.indexOf('=');
        if (eq <= 0) continue;
        const QString key = line.left(eq).trimmed();
        QString value = line.mid(eq + 1).trimmed();
        // String values escape \s \n \t \r \\ (applied before the Exec quoting rules).
        QString unescaped;
        for (int i = 0; i < value.size(); ++i) {
            if (value[i] == '\\' && i + 1 < value.size()) {
                switch (const QChar n = value[++i]; n.unicode()) {
                case 's': unescaped += ' '; break;
                case 'n': unescaped += '\n'; break;
                case 't': unescaped += '\t'; break;
                case 'r': unescaped += '\r'; break;
                case '\\': unescaped += '\\'; break;
                default: unescaped += '\\'; unescaped += n; break;  // Exec's own escapes, read later
                }
            } else {
                unescaped += value[i];
            }
        }
        if (key == QLatin1String("Exec")) entry.exec = unescaped;
        else if (key == QLatin1String("TryExec")) entry.tryExec = unescaped;
        else if (key == QLatin1String("Hidden")) entry.hidden = unescaped == QLatin1String("true");
        else if (key == QLatin1String("X-GNOME-Autostart-enabled"))
            entry.autostartEnabled = unescaped != QLatin1String("false");
    }
    return entry;
}

namespace {
bool installed(const QString& program) {
    if (program.isEmpty()) return false;
    if (program.contains('/')) return QFileInfo(program).isExecutable();
    return !QStandardPaths::findExecutable(program).isEmpty();
}
}  // namespace

bool launchFirst(const QStringList& desktopIds, const QStringList& folders) {
    for (const QString& id : desktopIds) {
        const QString path = find(id, folders);
        if (path.isEmpty()) continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) continue;
        const Entry entry = parse(file.read(1 << 20));
        if (entry.hidden || (!entry.tryExec.isEmpty() && !installed(entry.tryExec))) continue;
        const auto argv = splitExec(entry.exec);
        if (!argv || argv->isEmpty() || !installed(argv->front())) continue;
        if (QProcess::startDetached(argv->front(), argv->mid(1))) return true;
    }
    return false;
}

}  // namespace kb::DesktopEntries
