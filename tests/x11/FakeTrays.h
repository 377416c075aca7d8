#pragma once
// The two kinds of system tray a test can bring up on its private X server and bus: a
// StatusNotifierWatcher that reports a host, and an XEmbed tray that owns _NET_SYSTEM_TRAY_S0.
#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

struct xcb_connection_t;

namespace kb::test {

class FakeTrayWatcher : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ hostRegistered)
    Q_PROPERTY(int ProtocolVersion READ protocolVersion)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)
public:
    explicit FakeTrayWatcher(bool host = true) : host_(host) {}
    // Exports the watcher on `bus` and takes its well-known name.
    bool publish(QDBusConnection bus);
    // A host registers: the property turns true and the signal goes out.
    void registerHost();

    QStringList registered;  // "sender path-or-name"
    bool hostRegistered() const { return host_; }
    int protocolVersion() const { return 0; }
    QStringList items() const { return registered; }

public slots:
    void RegisterStatusNotifierItem(const QString& service);
    void RegisterStatusNotifierHost(const QString&) {}

signals:
    void StatusNotifierItemRegistered(const QString& service);
    void StatusNotifierHostRegistered();

private:
    bool host_;
};

// An XEmbed tray manager on a connection of its own (to `display`, else $DISPLAY): takes the
// selection and announces itself to the root window as the freedesktop System Tray protocol says;
// the selection goes with the object. With a panel it shows the icons docked there, as a desktop's
// panel does; without one it only takes note of them.
class FakeXEmbedTray {
public:
    explicit FakeXEmbedTray(const QString& display = {});
    ~FakeXEmbedTray();
    // A panel of `height` pixels along the top of the screen, a dock that reserves its strip of
    // the screen (_NET_WM_STRUT_PARTIAL) when `reserve` says so: it takes the icons docked from
    // now on, each a square of its height from the right end on. Before start().
    bool showPanel(int height, bool reserve);
    // The panel shows at its size.
    bool panelShown();
    // Maps the panel again: a window manager that was still starting may have passed it by.
    void remapPanel();
    bool start();
    // The process ids (_NET_WM_PID) of the windows that asked to dock so far.
    std::vector<std::uint32_t> dockedPids();
    // Where the icons stand in the panel, in root pixels, once the panel has taken them.
    std::vector<QRect> icons();

private:
    void handleEvents();

    xcb_connection_t* c_ = nullptr;
    std::uint32_t window_ = 0;
    std::uint32_t opcode_ = 0;
    std::uint32_t pidAtom_ = 0;
    std::vector<std::uint32_t> pids_;
    std::uint32_t panel_ = 0;
    QSize panelSize_;
    std::vector<std::uint32_t> icons_;
};

}  // namespace kb::test
