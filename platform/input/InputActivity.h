#pragma once
// What the activity tracker needs of the desktop's input: left and right clicks and pointer
// positions anywhere on the desktop, the time since the last input, and the width of the display
// in millimetres and in the units the positions are given in.
//
// Only pointer buttons and movement are ever observed; keyboard input is never selected (idle
// time comes from the screen saver extension, which needs no key data). Where there is no X
// server, the do-nothing backend reports nothing and an unknown idle time.
#include <QObject>
#include <QPointF>
#include <memory>
#include <optional>

namespace kb {

struct DisplayWidth {
    double millimetres = 0;
    double units = 0;  // in the coordinates of clicked()/moved()
};

class InputActivity : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~InputActivity() override = default;

    // Begins and ends reporting clicks and movement; both may be called repeatedly.
    virtual void start() = 0;
    virtual void stop() = 0;
    // Seconds since the last input event of any kind in the session; nullopt when unknown.
    virtual std::optional<double> idleSeconds() = 0;
    virtual std::optional<DisplayWidth> displayWidth() = 0;

    // The X11 backend when an X server with XInput 2 answers, else the do-nothing one.
    static std::unique_ptr<InputActivity> create();

signals:
    void clicked();                   // a left or right button press outside our own windows
    void moved(QPointF position);     // the pointer's position after it moved outside our windows
};

class NullInputActivity final : public InputActivity {
    Q_OBJECT
public:
    using InputActivity::InputActivity;
    void start() override {}
    void stop() override {}
    std::optional<double> idleSeconds() override { return std::nullopt; }
    std::optional<DisplayWidth> displayWidth() override { return std::nullopt; }
};

}  // namespace kb
