#pragma once
// Starting the application when the user logs in: an XDG autostart entry,
// $XDG_CONFIG_HOME/autostart/<bundle id>.desktop, that runs the launcher. Desktops read the user's
// folder first and the system's ($XDG_CONFIG_DIRS/autostart) after it, and an entry of the user's
// hides the system's entry of the same name; so turning the item off removes our entry, or, when
// the system's folders hold one, writes one with Hidden=true in its place.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace kb {

class LoginItem {
public:
    enum class Status {
        enabled,        // an entry that runs our launcher at login
        notRegistered,  // no entry
        disabled,       // an entry switched off (Hidden=true, X-GNOME-Autostart-enabled=false)
        otherProgram,   // an entry of ours that runs another program (a moved install)
    };

    // `program`: the launcher the entry runs. `configHome` and `configDirs`: the XDG config
    // folders, from the environment when empty. The entry is named after the bundle identifier.
    explicit LoginItem(QString program, QString configHome = {}, QStringList configDirs = {});

    // The user's entry.
    QString path() const;
    Status status() const;
    // Writes (atomically) or removes the entry; the reason, for the user, when it failed. The
    // entry then stays as it was.
    std::optional<QString> setEnabled(bool on) const;

    // The text of the entry that runs `program`.
    static QByteArray entryText(const QString& program);

private:
    std::optional<QString> systemEntry() const;  // the first one in the system's folders
    QString program_, configHome_;
    QStringList configDirs_;
};

}  // namespace kb
