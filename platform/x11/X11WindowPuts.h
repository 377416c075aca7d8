#pragma once
// The view hosts' direct puts on X11: WindowPixels behind the view kit's interface.
#include "platform/view/WindowPuts.h"

namespace kb::x11 {

class X11WindowPuts final : public view::WindowPuts {
public:
    bool takesArgb32(std::uint32_t window) override;
    void put(std::uint32_t window, const QImage& image, const QRect& source, QPoint target) override;
    bool putsShareMemory() override;
    bool inSharedMemory(const void* address) override;

    // Makes the process's one instance the hosts' puts (a program's entry, before any window shows).
    static void install();
};

}  // namespace kb::x11
