#pragma once
// Qt's raster engine (6.4) splits every fill of more than about 96 spans into pieces, hands them to
// the global thread pool and waits for them. For pictures the size of a widget, painted several
// times a second, the hand-off (waking up to eight threads and waiting on each) costs more than
// the fill: it was most of an idle desktop's processor time. While a SerialFills guard lives on a
// thread, that thread's fills run on it alone.
//
// Qt offers no switch for this. The engine asks the pool whether the painting thread is one of its
// own (then it fills in one piece, to avoid waiting on itself), and otherwise starts a task per
// piece; the guard answers the first question, or runs the tasks at once on the thread that starts
// them. Every other question and task goes to Qt unchanged.
namespace kb::view {

class SerialFills {
public:
    // How a fill that Qt would split is run on the guarded thread.
    enum class Pieces {
        // In one piece, as on the pool's own threads. Where a piece of the split would have ended,
        // a gradient may land a last bit apart from the split fill; a picture drawn again in parts
        // matches the whole. Windows and the wallpapers' bands draw this way.
        whole,
        // In the pieces Qt would hand out, one after another: the pixels of the split fill
        // without the hand-off. Renders that many threads draw side by side use this.
        split,
    };

    explicit SerialFills(Pieces pieces = Pieces::whole);
    ~SerialFills();
    SerialFills(const SerialFills&) = delete;
    SerialFills& operator=(const SerialFills&) = delete;

    // Whether a guard that fills in one piece lives on the calling thread.
    static bool active();
    // Whether a guard that runs the split's pieces in turn lives on the calling thread.
    static bool splitActive();

private:
    Pieces pieces_;
};

}  // namespace kb::view
