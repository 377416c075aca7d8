#pragma once
// Input activity on X11 over its own xcb connection: XInput 2 raw button presses (buttons 1 and 3
// only; 2 is the middle button, 4–7 the wheel) and raw motion on the root window, the MIT
// screen-saver extension's time since the last input, and the display width from RandR.
//
// Raw motion arrives at the device's rate; it is coalesced into one pointer query per 50 ms.
// Raw events include those for our own windows, which are left out by asking Qt whether one of
// its top-level windows lies under the pointer.
#include "platform/input/InputActivity.h"

#include <QTimer>
#include <cstdint>

struct xcb_connection_t;
class QSocketNotifier;

namespace kb {

class X11InputActivity final : public InputActivity {
    Q_OBJECT
public:
    // nullptr when no X server answers or it lacks XInput 2.
    static std::unique_ptr<X11InputActivity> connect(const char* display = nullptr);
    ~X11InputActivity() override;

    void start() override;
    void stop() override;
    std::optional<double> idleSeconds() override;
    std::optional<DisplayWidth> displayWidth() override;

    // Set false to count input over our own windows too (tests).
    void setSkipOwnWindows(bool skip) { skipOwnWindows_ = skip; }

private:
    X11InputActivity(xcb_connection_t* c, std::uint32_t root, std::uint8_t xiOpcode, bool screensaver);
    void drain();
    std::optional<QPointF> pointer();
    bool overOwnWindow(QPointF position) const;

    xcb_connection_t* conn_;
    std::uint32_t root_;
    std::uint8_t xiOpcode_;
    bool hasScreensaver_;
    bool running_ = false;
    bool skipOwnWindows_ = true;
    QSocketNotifier* notifier_ = nullptr;
    QTimer coalesce_;
};

}  // namespace kb
