#pragma once
// Whether a system tray is there to show a status item in, and when one appears. Two kinds count,
// the two Qt's QSystemTrayIcon speaks on X11:
// - a StatusNotifierItem host: the watcher "org.kde.StatusNotifierWatcher" on the session bus
//   reporting a registered host (its IsStatusNotifierHostRegistered property, the test Qt makes);
// - an XEmbed tray: an owner of the "_NET_SYSTEM_TRAY_S0" selection (freedesktop System Tray
//   protocol), which announces itself with a MANAGER message to the root window.
// Qt picks its protocol once per process, when the first tray icon is made, so a caller makes its
// icon only once `present()` is true.
//
// The X side listens on a connection of its own; the bus side follows the watcher's name and its
// StatusNotifierHostRegistered signal. Either side is off where its facility is missing (no
// display, no bus). Main thread only.
#include <QDBusConnection>
#include <QObject>
#include <cstdint>

struct xcb_connection_t;
class QDBusServiceWatcher;
class QSocketNotifier;

namespace kb {

class TrayHostWatch : public QObject {
    Q_OBJECT
public:
    static constexpr int kCallTimeoutMs = 2000;

    // `display` as for xcb_connect (nullptr: $DISPLAY).
    explicit TrayHostWatch(QDBusConnection bus, const char* display = nullptr, QObject* parent = nullptr);
    ~TrayHostWatch() override;

    // Asks both sides now.
    bool present();
    bool statusNotifierHost();
    bool xembedTray();

signals:
    // A tray came up: `present()` has just answered true.
    void appeared();

private slots:
    void recheck();

private:
    void openDisplay(const char* display);
    void drain();

    QDBusConnection bus_;
    QDBusServiceWatcher* watcher_ = nullptr;
    xcb_connection_t* x_ = nullptr;
    std::uint32_t root_ = 0;
    std::uint32_t selection_ = 0;
    std::uint32_t manager_ = 0;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace kb
