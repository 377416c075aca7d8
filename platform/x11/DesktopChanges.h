#pragma once
// What can hide the widgets, as the X server tells it on a connection of our own: the arrangement
// of windows on the desktop (a top-level window mapped, unmapped, moved, resized or restacked,
// the client list or the current workspace changed) and the screens going dark: the screen saver
// blanking them (MIT-SCREEN-SAVER; a screen locker or DPMS sleep started by it counts the same),
// or the monitors put to sleep by DPMS on its own. Windows and the screen saver come as events;
// DPMS sends none, so its power level is asked every ten seconds (one round trip). It also tells
// when a compositing manager starts or ends (the owner of _NET_WM_CM_S0, through XFixes). Where
// there is no X server, nothing is ever reported. Main thread.
#include <QObject>
#include <cstdint>
#include <memory>

struct xcb_connection_t;
class QSocketNotifier;

namespace kb {

class DesktopChanges : public QObject {
    Q_OBJECT
public:
    // The watcher of the session's X server (a do-nothing one without it).
    static DesktopChanges& shared();
    // A watcher of `display` (tests); nullptr when no X server answers.
    static std::unique_ptr<DesktopChanges> connect(const char* display = nullptr);
    ~DesktopChanges() override;

    bool screenBlank() const { return blank_; }
    // A compositing manager runs, as last reported (false without XFixes or an X server).
    bool compositor() const { return compositor_; }
    // Asks DPMS whether the monitors sleep (also done every ten seconds).
    void checkMonitors();

signals:
    void windowsChanged();
    void screenBlankChanged(bool blank);
    void compositorChanged(bool running);

private:
    DesktopChanges() = default;
    void drain();
    void setBlank(bool saver, bool monitorsOff);

    xcb_connection_t* conn_ = nullptr;
    std::uint8_t screensaverEvent_ = 0;  // first event code of the extension; 0 without it
    std::uint8_t xfixesEvent_ = 0;       // the same of XFixes
    QSocketNotifier* notifier_ = nullptr;
    bool dpms_ = false;  // the server has the DPMS extension
    bool saver_ = false, monitorsOff_ = false;
    bool blank_ = false;  // either of them
    bool compositor_ = false;
};

}  // namespace kb
