#pragma once
// The desktop's light or dark appearance and its reduce-motion preference, read from the XDG
// desktop portal's Settings interface on the session bus (org.freedesktop.portal.Settings:
// "org.freedesktop.appearance" "color-scheme", and "org.gnome.desktop.interface"
// "enable-animations"). Reads are asynchronous; `changed` is emitted whenever a value changes,
// including when the first answers arrive. Without a portal the colour scheme comes from GNOME's
// gsettings key when that exists; otherwise both read as light / motion allowed.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QHash>
#include <QObject>

namespace kb {

class SystemAppearance : public QObject {
    Q_OBJECT
public:
    // `service` is the portal's bus name (tests use their own, so parallel tests never meet).
    explicit SystemAppearance(QDBusConnection bus = QDBusConnection::sessionBus(),
                              QString service = QStringLiteral("org.freedesktop.portal.Desktop"), QObject* parent = nullptr);
    static SystemAppearance& shared();

    bool isDark() const { return dark_; }
    bool reduceMotion() const { return reduceMotion_; }

    // Asks the portal again (done once at construction).
    void refresh();

    // The portal's colour-scheme value: 1 means the user prefers dark.
    static bool isDarkScheme(const QVariant& colorScheme);
    // The output of `gsettings get org.gnome.desktop.interface color-scheme`.
    static bool isDarkGsettingsScheme(const QString& output);

    // Without a portal, the colour scheme is read once from gsettings (tests turn this off).
    void setGsettingsFallback(bool on) { useGsettingsFallback_ = on; }

signals:
    void changed();

private slots:
    void onSettingChanged(const QDBusMessage& message);

private:
    void read(const QString& ns, const QString& key);
    void readGsettingsScheme();
    void apply(const QString& ns, const QString& key, const QVariant& value);
    // How many changes the portal has announced for a key: an answer to a read sent before the
    // latest of them is older than what we hold and is dropped.
    quint64 announced(const QString& ns, const QString& key) const { return announced_.value(ns + u'\n' + key); }

    QDBusConnection bus_;
    QString service_;
    bool dark_ = false;
    bool reduceMotion_ = false;
    bool useGsettingsFallback_ = true;
    QHash<QString, quint64> announced_;
};

}  // namespace kb
