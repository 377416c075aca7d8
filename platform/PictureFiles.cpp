#include "platform/PictureFiles.h"

#include <QIODevice>
#include <QtEndian>
#include <cstring>

namespace kb::PictureFiles {

namespace {

// Bytes of a device in order, read in chunks.
class Bytes {
public:
    explicit Bytes(QIODevice& device) : device_(device) {}
    // The next byte, or -1 at the end.
    int next() {
        if (at_ == buffer_.size() && !fill()) return -1;
        return static_cast<unsigned char>(buffer_[at_++]);
    }
    // Skips `count` bytes; false when the file ends first.
    bool skip(qint64 count) {
        while (count > 0) {
            if (at_ == buffer_.size() && !fill()) return false;
            const qint64 step = std::min<qint64>(count, buffer_.size() - at_);
            at_ += step;
            count -= step;
        }
        return true;
    }
    // Moves to just after the next 0xFF byte; false when there is none.
    bool toNextFF() {
        for (;;) {
            if (at_ == buffer_.size() && !fill()) return false;
            const void* hit = std::memchr(buffer_.constData() + at_, 0xFF, size_t(buffer_.size() - at_));
            if (hit) {
                at_ = static_cast<const char*>(hit) - buffer_.constData() + 1;
                return true;
            }
            at_ = buffer_.size();
        }
    }

private:
    bool fill() {
        buffer_ = device_.read(64 * 1024);
        at_ = 0;
        return !buffer_.isEmpty();
    }
    QIODevice& device_;
    QByteArray buffer_;
    qsizetype at_ = 0;
};

// JPEG (ITU T.81, B.1): SOI, then marker segments; each scan (SOS) is followed by entropy-coded
// data in which a 0xFF byte is either stuffed (0xFF00) or starts a restart marker or the next
// marker; EOI ends the picture.
bool wholeJpeg(QIODevice& device) {
    Bytes in(device);
    if (in.next() != 0xFF || in.next() != 0xD8) return false;
    int marker = -1;
    for (;;) {
        if (marker < 0) {
            if (in.next() != 0xFF) return false;
            do marker = in.next();
            while (marker == 0xFF);  // fill bytes
            if (marker < 0) return false;
        }
        if (marker == 0xD9) return true;
        if ((marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            marker = -1;
            continue;
        }
        const int high = in.next(), low = in.next();
        if (high < 0 || low < 0 || (high << 8 | low) < 2 || !in.skip((high << 8 | low) - 2)) return false;
        if (marker != 0xDA) {
            marker = -1;
            continue;
        }
        // The scan's data runs to the first marker that is neither stuffing nor a restart.
        for (marker = -1; marker < 0;) {
            if (!in.toNextFF()) return false;
            int code = in.next();
            while (code == 0xFF) code = in.next();
            if (code < 0) return false;
            if (code != 0x00 && !(code >= 0xD0 && code <= 0xD7)) marker = code;
        }
    }
}

// BMP: a BITMAPFILEHEADER and an info header; uncompressed rows (BI_RGB, BI_BITFIELDS) are padded
// to four bytes and start at the header's pixel offset.
bool wholeBmp(QIODevice& device) {
    const qint64 start = device.pos();
    const QByteArray head = device.read(30);
    if (head.size() < 30 || !head.startsWith("BM")) return false;
    const auto* h = reinterpret_cast<const uchar*>(head.constData());
    const quint32 offset = qFromLittleEndian<quint32>(h + 10);
    const quint32 infoSize = qFromLittleEndian<quint32>(h + 14);
    if (infoSize < 40) return true;  // the old OS/2 header: left to the decoder
    const QByteArray info = device.read(16);
    if (info.size() < 16) return false;
    const auto* i = reinterpret_cast<const uchar*>(info.constData());
    const qint64 width = qFromLittleEndian<qint32>(h + 18);
    const qint64 height = qAbs(qint64(qFromLittleEndian<qint32>(h + 22)));
    const int bits = qFromLittleEndian<quint16>(h + 28);
    const quint32 compression = qFromLittleEndian<quint32>(i + 0);
    if (compression != 0 && compression != 3) return true;  // run-length coded: left to the decoder
    if (width <= 0 || bits <= 0) return false;
    const qint64 stride = (width * bits + 31) / 32 * 4;
    return device.size() - start >= qint64(offset) + stride * height;
}

}  // namespace

bool whole(QIODevice& device, const QByteArray& format) {
    const QByteArray f = format.toLower();
    if (f == "jpeg" || f == "jpg") return wholeJpeg(device);
    if (f == "bmp") return wholeBmp(device);
    return true;
}

}  // namespace kb::PictureFiles
