#pragma once
// Layout options for the face tests: exact (unrounded) layouts and layouts at a fixed time.
#include "platform/view/Layout.h"

namespace kb::test {

inline view::LayoutOptions exact() {
    view::LayoutOptions o;
    o.pixelScale = 0;
    return o;
}

inline view::LayoutOptions at(const QDateTime& now, double pixelScale = 1) {
    view::LayoutOptions o;
    o.now = now;
    o.pixelScale = pixelScale;
    return o;
}

}  // namespace kb::test
