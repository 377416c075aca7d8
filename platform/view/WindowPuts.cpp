/*
 * Keeps the one WindowPuts every caller shares; until another is installed, the default takes no
 * window, so ViewHost repaints through Qt.
 */
#include "platform/view/WindowPuts.h"

namespace kb::view {

namespace {

class NoPuts final : public WindowPuts {
public:
    bool takesArgb32(std::uint32_t) override { return false; }
    void put(std::uint32_t, const QImage&, const QRect&, QPoint) override {}
    bool putsShareMemory() override { return false; }
    bool inSharedMemory(const void*) override { return false; }
};

NoPuts noPuts;
WindowPuts* installed = &noPuts;

}  // namespace

WindowPuts& WindowPuts::shared() { return *installed; }

// Null restores the default, so shared() has an object to return; `puts` is not owned and must
// outlive its use.
void WindowPuts::setShared(WindowPuts* puts) { installed = puts ? puts : &noPuts; }

}  // namespace kb::view
