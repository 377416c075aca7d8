#pragma once
// Qt's raster engine (6.4) splits every fill of more than about 96 spans into pieces, hands them to
// the global thread pool and waits for them. For pictures the size of a widget, painted several
// times a second, the hand-off (waking up to eight threads and waiting on each) costs more than
// the fill: it was most of an idle desktop's processor time. While a SerialFills guard lives on a
// thread, that thread's fills run on it alone, in the same pieces, so the pixels are the same.
//
// Qt offers no switch for this. The engine asks the pool whether the painting thread is one of its
// own (then it fills in place, to avoid waiting on itself); the guard answers yes for the thread
// that holds it. Every other question goes to Qt unchanged.
namespace kb::view {

class SerialFills {
public:
    SerialFills();
    ~SerialFills();
    SerialFills(const SerialFills&) = delete;
    SerialFills& operator=(const SerialFills&) = delete;

    // Whether a guard lives on the calling thread.
    static bool active();
};

}  // namespace kb::view
