#pragma once
// Pointer buttons going down and up anywhere on the X server: XInput 2 raw events on the root,
// over Qt's own connection. There they come in order with every other event of ours and before
// what follows from them, so a window manager's report of a move it ends on the release (openbox
// says where a dragged window went only once the button is up) comes after the release. The
// signals go out while the event is handled, before Qt handles the events after it: connect
// directly. The wheel's clicks (buttons 4 to 7) hold nothing and are left out. Without an X
// server with XInput 2 nothing is ever reported. Main thread.
#include <QAbstractNativeEventFilter>
#include <QObject>
#include <cstdint>

namespace kb::x11 {

class PointerButtons final : public QObject, private QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // The watch of Qt's connection, started with the first call.
    static PointerButtons& shared();

    // Whether the X server sends the events (false without X or XInput 2).
    bool watching() const { return opcode_ != 0; }
    // A button is held, as of the event being handled.
    bool held() const { return held_ != 0; }

signals:
    void pressed();   // a button went down while none was held
    void released();  // the last button held came up

private:
    PointerButtons();
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    std::uint8_t opcode_ = 0;  // XInput's major opcode; 0 while nothing is selected
    std::uint32_t held_ = 0;   // a bit a button
};

}  // namespace kb::x11
