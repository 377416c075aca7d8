#include "platform/LargeImage.h"

#include <sys/mman.h>

#include <cstdlib>
#include <limits>

namespace kb {

namespace {
constexpr size_t hugePage = size_t{2} << 20;
// Below this the ordinary heap is as quick and wastes nothing on alignment.
constexpr size_t largeFrom = size_t{4} << 20;

void* allocate(size_t bytes) {
    const size_t rounded = (bytes + hugePage - 1) / hugePage * hugePage;
    void* p = std::aligned_alloc(hugePage, rounded);
    // Only advice: where the kernel has no huge pages to give, ordinary ones serve.
    if (p) madvise(p, rounded, MADV_HUGEPAGE);
    return p;
}
}  // namespace

QImage largeImage(QSize size, QImage::Format format) {
    if (size.isEmpty() || format == QImage::Format_Invalid) return QImage();
    const qsizetype depth = QImage::toPixelFormat(format).bitsPerPixel();
    // Scanlines padded to 32 bits, as QImage lays them out.
    const qsizetype bytesPerLine = (size.width() * depth + 31) / 32 * 4;
    if (depth <= 0 || bytesPerLine <= 0 || bytesPerLine > std::numeric_limits<qsizetype>::max() / size.height())
        return QImage();
    const size_t bytes = static_cast<size_t>(bytesPerLine) * static_cast<size_t>(size.height());
    if (bytes < largeFrom) return QImage(size, format);
    void* memory = allocate(bytes);
    if (!memory) return QImage();
    QImage image(static_cast<uchar*>(memory), size.width(), size.height(), bytesPerLine, format,
                 [](void* p) { std::free(p); }, memory);
    if (image.isNull()) std::free(memory);
    return image;
}

}  // namespace kb
