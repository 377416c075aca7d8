#include "platform/view/PngWriter.h"

#include <QSaveFile>
#include <cstdlib>
#include <memory>
#include <spng.h>

namespace kb::view {

namespace {
struct CtxDeleter { void operator()(spng_ctx* c) const { spng_ctx_free(c); } };
QString spngError(int code) { return QString::fromUtf8(spng_strerror(code)); }
}  // namespace

QByteArray encodePng(const QImage& image, QString* error) {
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return QByteArray();
    };
    if (image.isNull()) return fail(QStringLiteral("empty image"));
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    const int w = rgba.width(), h = rgba.height();
    std::unique_ptr<spng_ctx, CtxDeleter> ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) return fail(QStringLiteral("cannot create the PNG encoder"));
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, pngCompressionLevel);
    spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_ALL);
    spng_ihdr ihdr{};
    ihdr.width = uint32_t(w);
    ihdr.height = uint32_t(h);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    if (int rc = spng_set_ihdr(ctx.get(), &ihdr)) return fail(spngError(rc));
    // The rows must be contiguous: copy when the scanlines are padded.
    QByteArray packed;
    const size_t rowBytes = size_t(w) * 4;
    const uchar* data = rgba.constBits();
    if (size_t(rgba.bytesPerLine()) != rowBytes) {
        packed.resize(qsizetype(rowBytes * size_t(h)));
        for (int y = 0; y < h; ++y) std::memcpy(packed.data() + size_t(y) * rowBytes, rgba.constScanLine(y), rowBytes);
        data = reinterpret_cast<const uchar*>(packed.constData());
    }
    if (int rc = spng_encode_image(ctx.get(), data, rowBytes * size_t(h), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE))
        return fail(spngError(rc));
    size_t size = 0;
    int rc = 0;
    void* png = spng_get_png_buffer(ctx.get(), &size, &rc);
    if (!png) return fail(spngError(rc));
    QByteArray out(static_cast<const char*>(png), qsizetype(size));
    std::free(png);
    return out;
}

bool writePng(const QImage& image, const QString& path, QString* error) {
    const QByteArray bytes = encodePng(image, error);
    if (bytes.isEmpty()) return false;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        if (error) *error = f.errorString();
        return false;
    }
    return true;
}

}  // namespace kb::view
