#pragma once
// Launching applications through their XDG desktop entries (the freedesktop desktop-entry
// format): the entry is looked up by its desktop-file id in the XDG data folders, its Exec
// line is split into a program and arguments without any shell, field codes are dropped, and the
// program is started detached.
#include <QString>
#include <QStringList>
#include <optional>

namespace kb::DesktopEntries {

// The XDG applications folders, most important first ($XDG_DATA_HOME, then $XDG_DATA_DIRS, then
// the Flatpak export folders).
QStringList applicationFolders();

// The path of the desktop file with this id ("org.gnome.clocks.desktop"), or empty.
QString find(const QString& desktopId, const QStringList& folders = applicationFolders());

// The program and arguments of an Exec value: quoting and escapes resolved, field codes removed
// ("%%" becomes "%", inside quotes too); nullopt when the value is malformed (an unterminated quote).
std::optional<QStringList> splitExec(const QString& exec);

// One argument written for an Exec value so that splitExec gives it back unchanged: % doubled,
// and in double quotes with " ` $ \ escaped only when it holds a character the format reserves
// (a blank, a quote, a shell character). Launchers that take the first word as it stands, as
// xdg-open does on desktops it does not know, then still find a plain path.
QString execArgument(const QString& argument);
// A value as a desktop file stores it: backslashes doubled, line breaks and tabs escaped, a
// leading space kept as \s (parse reads it back).
QString escapeValue(const QString& value);

struct Entry {
    QString exec;         // the Exec value of [Desktop Entry]
    QString tryExec;
    bool hidden = false;  // Hidden=true: the entry counts as deleted
    bool autostartEnabled = true;  // false for X-GNOME-Autostart-enabled=false
};
// Reads the [Desktop Entry] group of a desktop file's text.
Entry parse(const QByteArray& text);

// Starts the first candidate that is installed and launchable; true when one was started.
bool launchFirst(const QStringList& desktopIds, const QStringList& folders = applicationFolders());

}  // namespace kb::DesktopEntries
