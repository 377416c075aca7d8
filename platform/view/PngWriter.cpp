#include "platform/view/PngWriter.h"

#include "platform/AtomicFile.h"
#include "platform/PoolWork.h"

#include <QThreadPool>
#include <libdeflate.h>
#include <zlib.h>
#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>
#include <cstdlib>
#include <memory>
#include <spng.h>

namespace kb::view {

namespace {
struct CtxDeleter { void operator()(spng_ctx* c) const { spng_ctx_free(c); } };
QString spngError(int code) { return QString::fromUtf8(spng_strerror(code)); }


void put32(QByteArray& out, uint32_t v) {
    const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    out.append(b, 4);
}

void chunk(QByteArray& out, const char* type, const char* data, qsizetype length) {
    put32(out, static_cast<uint32_t>(length));
    const qsizetype start = out.size();
    out.append(type, 4);
    if (length > 0) out.append(data, length);
    const uint32_t crc = libdeflate_crc32(0, out.constData() + start, static_cast<size_t>(out.size() - start));
    put32(out, crc);
}

// One image row as RGB bytes, or as RGBA bytes straight from an RGBA8888 picture.
void pixelRow(const QImage& image, int y, bool alpha, uint8_t* out) {
    if (alpha && image.format() != QImage::Format_RGBA8888) {
        // Converted a row at a time: a converted copy of a whole screen-sized picture would
        // double what the encoder holds.
        const QImage row(image.constScanLine(y), image.width(), 1, image.bytesPerLine(), image.format());
        std::memcpy(out, row.convertToFormat(QImage::Format_RGBA8888).constBits(), size_t(image.width()) * 4);
        return;
    }
    if (alpha) {
        std::memcpy(out, image.constScanLine(y), size_t(image.width()) * 4);
        return;
    }
    const QRgb* src = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    const int width = image.width();
    for (int x = 0; x < width; ++x) {
        out[3 * x] = static_cast<uint8_t>(qRed(src[x]));
        out[3 * x + 1] = static_cast<uint8_t>(qGreen(src[x]));
        out[3 * x + 2] = static_cast<uint8_t>(qBlue(src[x]));
    }
}

// Calls work(0) ... work(count - 1) on the calling thread and on threads of Qt's global pool: the
// encoders run on that pool's threads too (wallpaper jobs, exports), so they must never wait for
// work queued behind themselves (PoolWork).
void forEachStrip(int count, const std::function<void(int)>& work) {
    const int helpers = std::min(count, QThreadPool::globalInstance()->maxThreadCount()) - 1;
    PoolWork::spread(count, 1, helpers, [&work](int begin, int end) {
        for (int i = begin; i < end; ++i) work(i);
    });
}

struct Strip {
    // Room for the worst case, of which only the first `size` bytes are written (and so touched).
    std::unique_ptr<uint8_t[]> compressed;
    size_t size = 0;
    uLong adler = 1;
    uLong length = 0;
    bool ok = false;
};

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

namespace {
// RGB (colour type 2) or straight RGBA (6) in fixed strips of rows, each filtered "Up" and
// deflated on its own thread, joined into one zlib stream.
QByteArray encodeStrips(const QImage& image, bool alpha) {
    const int W = image.width(), H = image.height();
    const size_t rowBytes = static_cast<size_t>(W) * (alpha ? 4 : 3);
    const int strips = (H + opaquePngStripRows - 1) / opaquePngStripRows;
    std::vector<Strip> parts(strips);

    // Strips are independent; their bytes do not depend on which thread deflates them.
    forEachStrip(strips, [&](int s) {
        std::vector<uint8_t> prev(rowBytes), cur(rowBytes);
        {
            const int y0 = s * opaquePngStripRows, y1 = std::min(H, y0 + opaquePngStripRows);
            // Every byte is written by the filter below: not cleared first.
            const size_t filteredSize = (rowBytes + 1) * (y1 - y0);
            const std::unique_ptr<uint8_t[]> filtered(new uint8_t[filteredSize]);
            if (y0 > 0) pixelRow(image, y0 - 1, alpha, prev.data());
            else std::fill(prev.begin(), prev.end(), 0);
            for (int y = y0; y < y1; ++y) {
                pixelRow(image, y, alpha, cur.data());
                uint8_t* out = filtered.get() + (rowBytes + 1) * (y - y0);
                // The "Up" filter: as small as Paeth on these pictures, and much cheaper.
                out[0] = 2;
                for (size_t i = 0; i < rowBytes; ++i) out[1 + i] = static_cast<uint8_t>(cur[i] - prev[i]);
                std::swap(prev, cur);
            }
            Strip& part = parts[s];
            part.length = static_cast<uLong>(filteredSize);
            part.adler = libdeflate_adler32(1, filtered.get(), filteredSize);
            z_stream z{};
            if (deflateInit2(&z, opaquePngCompressionLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
            const size_t room = deflateBound(&z, static_cast<uLong>(filteredSize)) + 64;
            part.compressed.reset(new uint8_t[room]);
            z.next_in = filtered.get();
            z.avail_in = static_cast<uInt>(filteredSize);
            z.next_out = part.compressed.get();
            z.avail_out = static_cast<uInt>(room);
            // Every strip but the last ends on a byte boundary without closing the stream.
            const int flush = (s == strips - 1) ? Z_FINISH : Z_SYNC_FLUSH;
            const int rc = deflate(&z, flush);
            part.ok = (flush == Z_FINISH) ? rc == Z_STREAM_END : (rc == Z_OK && z.avail_in == 0);
            part.size = room - z.avail_out;
            deflateEnd(&z);
        }
    });

    uLong adler = 1;
    qsizetype stripBytes = 0;
    std::vector<qsizetype> offsets(strips);
    for (int s = 0; s < strips; ++s) {
        const Strip& part = parts[s];
        if (!part.ok) return {};
        offsets[s] = stripBytes;
        stripBytes += static_cast<qsizetype>(part.size);
        adler = adler32_combine(adler, part.adler, static_cast<z_off_t>(part.length));
    }
    const qsizetype idatLength = 2 + stripBytes + 4;  // zlib header, strips, Adler-32

    QByteArray ihdr;
    put32(ihdr, static_cast<uint32_t>(W));
    put32(ihdr, static_cast<uint32_t>(H));
    ihdr.append(char(8));  // bit depth
    ihdr.append(char(alpha ? 6 : 2));  // colour type: RGBA or RGB
    ihdr.append(char(0));
    ihdr.append(char(0));
    ihdr.append(char(0));
    QByteArray out;
    out.reserve(8 + 25 + 12 + idatLength + 12);
    out.append("\x89PNG\r\n\x1a\n", 8);
    chunk(out, "IHDR", ihdr.constData(), ihdr.size());
    // The IDAT chunk is laid out in place: the strips are copied in side by side on several
    // threads (a fresh buffer of megabytes is slow to touch from one), then checksummed.
    put32(out, static_cast<uint32_t>(idatLength));
    const qsizetype typeAt = out.size();
    out.append("IDAT", 4);
    out.append(char(0x78));
    out.append(char(0x01));
    const qsizetype stripsAt = out.size();
    out.resize(stripsAt + stripBytes);
    char* base = out.data() + stripsAt;
    forEachStrip(strips, [&](int s) {
        const Strip& part = parts[s];
        if (part.size > 0) std::memcpy(base + offsets[s], part.compressed.get(), part.size);
    });
    put32(out, static_cast<uint32_t>(adler));
    const uint32_t crc = libdeflate_crc32(0, out.constData() + typeAt, static_cast<size_t>(out.size() - typeAt));
    put32(out, crc);
    chunk(out, "IEND", nullptr, 0);
    return out;
}
}  // namespace

QByteArray encodeOpaquePng(const QImage& source) {
    if (source.isNull()) return {};
    const bool direct = source.format() == QImage::Format_ARGB32_Premultiplied || source.format() == QImage::Format_RGB32;
    return encodeStrips(direct ? source : source.convertToFormat(QImage::Format_ARGB32_Premultiplied), false);
}

QByteArray encodeQuickPng(const QImage& image) {
    if (image.isNull()) return {};
    // Rows are converted one by one, which needs the pixels to stand alone (no colour table).
    const bool rowsStandAlone = image.depth() >= 8 && image.colorCount() == 0;
    return encodeStrips(rowsStandAlone ? image : image.convertToFormat(QImage::Format_RGBA8888), true);
}


bool writePng(const QImage& image, const QString& path, QString* error) {
    const QByteArray bytes = encodePng(image, error);
    if (bytes.isEmpty()) return false;
    return writeFileAtomically(path, bytes, error, std::nullopt, Links::follow);
}

}  // namespace kb::view
