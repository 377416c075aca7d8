#pragma once
// Bitmaps of many megabytes (wallpapers, their full-canvas layers) in memory that the kernel may
// back with huge pages. A fresh 5K bitmap in ordinary pages costs some fourteen thousand page
// faults on its first touch, which on virtual machines outweighs painting it.
#include <QImage>
#include <QSize>

namespace kb {

// A bitmap of `size` in `format` with undefined pixels, like QImage(size, format); null when the
// size is empty or the memory is not there. Small bitmaps come from the ordinary heap.
QImage largeImage(QSize size, QImage::Format format);

}  // namespace kb
