#include "platform/PictureFiles.h"

#include <QIODevice>
#include <QImageReader>

#include <algorithm>

namespace kb::PictureFiles {

namespace {

// `source` followed by `filler` bytes of a pattern no format takes for a marker (never 0xFF, never
// zero). Qt's decoders leave a random-access device where their picture ended, so a position past
// the source's end says the decoder took filler.
class FilledDevice : public QIODevice {
public:
    FilledDevice(QIODevice& source, qint64 filler) : source_(source), length_(source.size()), filler_(filler) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return false; }
    qint64 size() const override { return length_ + filler_; }
    // Whether the decoder has gone past the source's end.
    bool pastEnd() const { return pos() > length_; }

protected:
    qint64 readData(char* data, qint64 max) override {
        const qint64 at = pos();
        const qint64 count = std::min(max, size() - at);
        if (count <= 0) return 0;
        qint64 done = 0;
        if (at < length_) {
            if (!source_.seek(at)) return -1;
            done = source_.read(data, std::min(count, length_ - at));
            if (done < 0) return -1;
            if (at + done < length_) return done;  // a short read of the source ends it here
        }
        for (; done < count; ++done) data[done] = char(1 + (at + done) % 97);
        return done;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QIODevice& source_;
    const qint64 length_;
    const qint64 filler_;
};

QImage decode(QIODevice& device, const std::function<void(QImageReader&)>& prepare) {
    QImageReader reader(&device);
    if (prepare) prepare(reader);
    return reader.read();
}

}  // namespace

QImage readWhole(QIODevice& source, const std::function<void(QImageReader&)>& prepare) {
    // Enough for a decoder to look past the data for an end marker, or to fill a missing row.
    static constexpr qint64 kFiller = 16 * 1024;
    FilledDevice filled(source, kFiller);
    QImage image = decode(filled, prepare);
    if (image.isNull() || !filled.pastEnd()) return image;
    FilledDevice bare(source, 0);
    return decode(bare, prepare) == image ? image : QImage();
}

}  // namespace kb::PictureFiles
