#include "platform/view/TextService.h"

#include "main/core/base/Numeric.h"
#include "platform/view/DrawnTextLog.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QTextLayout>
#include <QPainterPath>
#include <QHash>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <list>
#include <mutex>
#include <unordered_map>

namespace kb::view {

TextStyle TextStyle::from(const Environment& e) {
    TextStyle s;
    s.font = e.font;
    s.tracking = e.tracking;
    s.monospacedDigit = e.monospacedDigit;
    s.textCase = e.textCase;
    s.lineLimit = e.lineLimit;
    s.minimumScaleFactor = e.minimumScaleFactor;
    return s;
}

namespace {

thread_local DrawnTextLog* drawnTextLog = nullptr;

constexpr double k = fontResolution;
constexpr double eps = 1e-6;

std::atomic<long long> charactersMeasured{0};

// A Qt font at fontResolution × its size, with what measuring needs. Per thread (Qt font objects
// cache engines per thread).
struct ScaledFont {
    QFont font;
    QFontMetricsF metrics;
    double tracking;      // points
    double digitCell = 0; // points
    bool mono;
    double inkLeft[10] = {}, inkWidth[10] = {};  // of each digit, at fontResolution

    // Monospaced digits: the font's own tabular figures (a variant file) where it has them, digits
    // already equally wide as they are, and otherwise equal cells holding each digit's ink centred.
    // A cell is as wide as the widest ink plus the spacing the font gives its zero, never wider
    // than the widest digit: a digit with a wide advance but a narrow drawing (Quicksand's 4)
    // does not spread every figure apart.
    ScaledFont(const Font& f, int scaledPx, double trackingPoints, bool monospaced)
        : font(f.qfont(scaledPx, monospaced)), metrics(font), tracking(trackingPoints),
          mono(monospaced && !Fonts::isTabular(font)) {
        if (mono) {
            double widest = 0, narrowest = infinity, widestInk = 0;
            for (char16_t d = u'0'; d <= u'9'; ++d) {
                const double w = metrics.horizontalAdvance(QChar(d)) / k;
                const QRectF ink = metrics.boundingRect(QChar(d));
                inkLeft[d - u'0'] = ink.left();
                inkWidth[d - u'0'] = ink.width();
                widest = std::max(widest, w);
                narrowest = std::min(narrowest, w);
                widestInk = std::max(widestInk, ink.width() / k);
            }
            const double zeroSpacing = std::max(0.0, metrics.horizontalAdvance(QChar(u'0')) / k - inkWidth[0] / k);
            digitCell = std::min(widest, widestInk + zeroSpacing);
            mono = widest - narrowest > eps;
        }
        if (tracking != 0) {
            font.setLetterSpacing(QFont::AbsoluteSpacing, tracking * k);
            metrics = QFontMetricsF(font);
        }
    }
    double ascent() const { return metrics.ascent() / k; }
    double lineHeight() const { return metrics.lineSpacing() / k; }

    // Outlines of pieces of text, for sizes Qt would not cache as glyph images: it would load and
    // hint every outline again on every draw.
    mutable std::unordered_map<QString, QPainterPath> outlines;
    const QPainterPath& outline(const QString& s) const {
        return remembered(outlines, s, 256, [&] {
            QPainterPath path;
            path.addText(QPointF(0, 0), font, s);
            // Glyph contours may overlap (a 4's bar across its stem): fill them as the font means.
            path.setFillRule(Qt::WindingFill);
            return path;
        });
    }

    // The ink of pieces of text, measured once: measuring shapes the text again each time.
    mutable std::unordered_map<QString, QRectF> inks;
    QRectF ink(const QString& s) const {
        return remembered(inks, s, 256, [&] { return metrics.tightBoundingRect(s); });
    }

    // Pieces of text shaped once into glyphs: drawing them again needs no shaping. The glyphs'
    // baseline lies `baseline` below the runs' origin.
    struct Shaped {
        QList<QGlyphRun> runs;
        double baseline = 0;
    };
    mutable std::unordered_map<QString, Shaped> shaped;
    const Shaped& glyphs(const QString& s) const { return remembered(shaped, s, 64, [&] { return shape(s); }); }

    // Width of one line: runs of digits in cells when monospaced; tracking between characters.
    // Measured once: every proposal a layout tries measures the line again, and measuring shapes it.
    mutable std::unordered_map<QString, double> widths;
    double width(QStringView s) const {
        if (s.isEmpty()) return 0;
        return remembered(widths, s.toString(), 256, [&] { return measure(s); });
    }

private:
    // A value kept by its text, worked out on first use; the table is emptied when it grows past `most`.
    template <typename Value, typename Make>
    static const Value& remembered(std::unordered_map<QString, Value>& table, const QString& key, size_t most, Make make) {
        if (const auto it = table.find(key); it != table.end()) return it->second;
        if (table.size() > most) table.clear();
        return table.emplace(key, make()).first->second;
    }

    Shaped shape(const QString& s) const {
        charactersMeasured += s.size();
        QTextLayout layout(s, font);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setTextDirection(Qt::LeftToRight);
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        if (line.isValid()) line.setPosition(QPointF(0, 0));
        layout.endLayout();
        Shaped out;
        if (line.isValid()) out.baseline = line.ascent();
        out.runs = layout.glyphRuns();
        return out;
    }

    double measure(QStringView s) const {
        charactersMeasured += s.size();
        double w = 0;
        if (!mono) {
            w = metrics.horizontalAdvance(s.toString()) / k;
        } else {
            qsizetype i = 0;
            while (i < s.size()) {
                qsizetype j = i;
                const bool digits = s[i].isDigit() && s[i].unicode() < 128;
                while (j < s.size() && (s[j].isDigit() && s[j].unicode() < 128) == digits) ++j;
                if (digits) w += double(j - i) * (digitCell + tracking);
                else w += metrics.horizontalAdvance(s.mid(i, j - i).toString()) / k;
                i = j;
            }
        }
        return w - tracking;  // no tracking after the last character
    }
};

struct FontKey {
    QString family;
    int weight, stretch, px;
    bool italic, mono;
    double tracking;
    bool operator==(const FontKey&) const = default;
};
struct FontKeyHash {
    size_t operator()(const FontKey& f) const {
        return qHashMulti(0, f.family, f.weight, f.stretch, f.px, f.italic, f.mono, f.tracking);
    }
};

// Shared pointers, so a font in use survives the cache being emptied. Each font keeps its
// outlines and shaped texts and holds Qt's font engine with its glyph images (up to a few
// megabytes for large type). One skin's twenty faces use under a hundred fonts; a run through
// every skin (the site export) meets well over a thousand, and with room for twice this many on
// each drawing thread its memory grew with every skin.
constexpr size_t fontsKept = 256;
std::shared_ptr<const ScaledFont> scaledFont(const Font& f, int px, double tracking, bool mono) {
    thread_local std::unordered_map<FontKey, std::shared_ptr<const ScaledFont>, FontKeyHash> cache;
    FontKey key{f.family, f.weight, f.stretch, px, f.italic, mono, tracking};
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    if (cache.size() >= fontsKept) cache.clear();
    return cache.emplace(key, std::make_shared<const ScaledFont>(f, px, tracking, mono)).first->second;
}

int scaledPixels(double points) { return std::max(1, saturatingRound<int>(points * k)); }

// The style's font at `px` scaled pixels, its tracking scaled with it (text shrunk to fit).
std::shared_ptr<const ScaledFont> scaledFont(const TextStyle& style, int px) {
    const double s = double(px) / double(scaledPixels(style.font.size));
    return scaledFont(style.font, px, style.tracking * s, style.monospacedDigit);
}

QString applyCase(const QString& s, TextCase c) {
    switch (c) {
    case TextCase::upper: return s.toUpper();
    case TextCase::lower: return s.toLower();
    default: return s;
    }
}

struct Span { qsizetype start, end; };  // indices into the text; end excludes trailing blanks

qsizetype trimmedEnd(const QString& t, qsizetype start, qsizetype end) {
    while (end > start && t[end - 1].isSpace()) --end;
    return end;
}

// Boundaries of one kind in t[from, to), found only as far as they are asked for: the text is
// analysed in windows that double, so a long text costs what its first lines need. `to` is always
// the last boundary.
class Boundaries {
public:
    Boundaries(QTextBoundaryFinder::BoundaryType type, const QString& t, qsizetype from, qsizetype to)
        : type_(type), t_(t), from_(from), to_(to) {}

    // The i-th boundary after `from` (counting from 0), or -1 when there are fewer.
    qsizetype at(size_t i) {
        while (i >= found_.size() && !complete_) grow();
        return i < found_.size() ? found_[i] : -1;
    }

private:
    void grow() {
        const qsizetype length = to_ - from_;
        window_ = std::min(length, std::max<qsizetype>(2 * window_, 256));
        complete_ = window_ == length;
        // Short of the text's end, a boundary near the window's edge may depend on what follows.
        const qsizetype trusted = complete_ ? length : window_ - 32;
        found_.clear();
        QTextBoundaryFinder finder(type_, t_.constData() + from_, window_);
        for (qsizetype p = finder.toNextBoundary(); p != -1 && p <= trusted; p = finder.toNextBoundary())
            if (p > 0 && (complete_ || p < trusted)) found_.push_back(from_ + p);
        if (complete_ && (found_.empty() || found_.back() != to_)) found_.push_back(to_);
    }

    QTextBoundaryFinder::BoundaryType type_;
    const QString& t_;
    qsizetype from_, to_, window_ = 0;
    std::vector<qsizetype> found_;
    bool complete_ = false;
};

// The last index from `first` on before the first one that does not fit (`fits`, asked only of
// indices that exist), or first - 1 when `first` does not. Widths grow with the text, so a scan
// would find the same; doubling steps, then halving, measure only a logarithmic number of pieces.
template <typename Exists, typename Fits>
qsizetype lastFitting(size_t first, Exists exists, Fits fits) {
    if (!exists(first) || !fits(first)) return qsizetype(first) - 1;
    size_t lo = first, hi = first, step = 1;
    for (;;) {
        hi = lo + step;
        if (!exists(hi) || !fits(hi)) break;
        lo = hi;
        step *= 2;
    }
    while (hi - lo > 1) {
        const size_t mid = lo + (hi - lo) / 2;
        if (exists(mid) && fits(mid)) lo = mid;
        else hi = mid;
    }
    return qsizetype(lo);
}

// Longer pieces of text are never measured whole before their head is known to fit: measuring
// shapes the whole piece.
constexpr qsizetype measuredWhole = 1024;

// Greedy wrapping of the text into spans no wider than `width` (infinite: paragraphs only), at most
// `maxLines` of them: the lines past what a frame shows are never looked for.
std::vector<Span> wrap(const QString& t, const ScaledFont& f, double width, size_t maxLines) {
    std::vector<Span> out;
    qsizetype paraStart = 0;
    const qsizetype n = t.size();
    auto fitsLine = [&](qsizetype start, qsizetype end) {
        return f.width(QStringView(t).mid(start, trimmedEnd(t, start, end) - start)) <= width + eps;
    };
    while (paraStart <= n && out.size() < maxLines) {
        qsizetype paraEnd = t.indexOf(QLatin1Char('\n'), paraStart);
        if (paraEnd < 0) paraEnd = n;
        if (!std::isfinite(width) ||
            (paraEnd - paraStart <= measuredWhole && f.width(QStringView(t).mid(paraStart, paraEnd - paraStart)) <= width + eps)) {
            out.push_back({paraStart, trimmedEnd(t, paraStart, paraEnd)});
        } else {
            Boundaries breaks(QTextBoundaryFinder::Line, t, paraStart, paraEnd);
            qsizetype start = paraStart;
            size_t bi = 0;
            while (start < paraEnd && out.size() < maxLines) {
                while (breaks.at(bi) <= start) ++bi;  // the paragraph's end is the last break
                auto breakExists = [&](size_t i) { return breaks.at(i) >= 0; };
                const qsizetype j = lastFitting(bi, breakExists, [&](size_t i) { return fitsLine(start, breaks.at(i)); });
                qsizetype best = j >= qsizetype(bi) ? breaks.at(size_t(j)) : -1;
                if (best < 0) {
                    // A word wider than the line: break it between characters (at least one).
                    const qsizetype wordEnd = trimmedEnd(t, start, breaks.at(bi));
                    Boundaries ends(QTextBoundaryFinder::Grapheme, t, start, wordEnd);
                    const qsizetype k = lastFitting(0, [&](size_t i) { return ends.at(i) >= 0; },
                                                    [&](size_t i) { return fitsLine(start, ends.at(i)); });
                    best = ends.at(size_t(std::max<qsizetype>(k, 0)));
                    if (best >= wordEnd) best = breaks.at(bi);
                }
                out.push_back({start, trimmedEnd(t, start, best)});
                start = best;
            }
        }
        paraStart = paraEnd + 1;
    }
    return out;
}

// The longest head of `s` that fits `width` with the truncation mark after it; `s` itself when it
// fits. Heads are measured growing, so a long text is never measured whole once its head is too wide.
QString truncateTail(const QString& s, const ScaledFont& f, double width) {
    Boundaries ends(QTextBoundaryFinder::Grapheme, s, 0, s.size());
    auto headEnd = [&](size_t count) { return count == 0 ? qsizetype(0) : ends.at(count - 1); };
    size_t hi = 1;  // graphemes in the first head too wide, or all of them
    if (s.size() <= measuredWhole) {
        if (f.width(s) <= width + eps) return s;
        while (headEnd(hi + 1) >= 0) ++hi;
    } else {
        for (;; hi *= 2) {
            const qsizetype e = headEnd(hi);
            if (e < 0 || e == s.size()) {
                if (f.width(s) <= width + eps) return s;
                while (headEnd(hi) < 0) --hi;
                break;
            }
            if (f.width(QStringView(s).left(e)) > width + eps) break;
        }
    }
    const QString mark = QString::fromUtf16(truncationMark);
    auto candidate = [&](size_t count) { return s.left(trimmedEnd(s, 0, headEnd(count))) + mark; };
    size_t lo = 0;  // graphemes kept
    while (lo < hi) {
        const size_t mid = (lo + hi + 1) / 2;
        if (f.width(candidate(mid)) <= width + eps) lo = mid;
        else hi = mid - 1;
    }
    return lo == 0 && f.width(mark) > width + eps ? QString() : candidate(lo);
}

// The paragraphs of `s` on one line: each line break, with the blanks around it, becomes one space.
QString joinedParagraphs(QStringView s) {
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] != QLatin1Char('\n')) {
            out += s[i];
            continue;
        }
        while (!out.isEmpty() && out.back().isSpace()) out.chop(1);
        while (i + 1 < s.size() && s[i + 1].isSpace()) ++i;
        out += QLatin1Char(' ');
    }
    return out;
}

struct Attempt {
    std::vector<Span> spans;
    size_t allowed;
    bool fits;
};

Attempt attempt(const QString& t, const ScaledFont& f, double width, std::optional<double> height,
                std::optional<int> lineLimit) {
    Attempt a;
    a.allowed = lineLimit ? size_t(std::max(1, *lineLimit)) : std::numeric_limits<size_t>::max();
    const double lh = f.lineHeight();
    const double tallest = height && std::isfinite(*height) ? std::min(*height, largestTextFrame) : largestTextFrame;
    if (lh > 0) a.allowed = std::min(a.allowed, size_t(std::max(1.0, std::floor((tallest + eps) / lh))));
    // One line more than allowed tells that the text goes on.
    a.spans = wrap(t, f, width, a.allowed == std::numeric_limits<size_t>::max() ? a.allowed : a.allowed + 1);
    a.fits = a.spans.size() <= a.allowed;
    if (a.fits && std::isfinite(width))
        for (const auto& s : a.spans)
            if (f.width(QStringView(t).mid(s.start, s.end - s.start)) > width + eps) { a.fits = false; break; }
    if (a.fits && height && std::isfinite(*height) && double(a.spans.size()) * lh > *height + eps) a.fits = false;
    return a;
}

TextLayout finish(const QString& t, const ScaledFont& f, int px, double scale, const Attempt& a, double width) {
    TextLayout out;
    out.scaledPixelSize = px;
    out.scale = scale;
    out.ascent = f.ascent();
    out.lineHeight = f.lineHeight();
    const size_t count = std::min(a.spans.size(), a.allowed);
    for (size_t i = 0; i < count; ++i) {
        QString line = t.mid(a.spans[i].start, a.spans[i].end - a.spans[i].start);
        const bool last = i + 1 == count;
        if (last && a.spans.size() > count) {
            // The rest of the text goes on the last line, cut at the tail; it keeps its own
            // spacing (a word spaced out letter by letter stays readable), a line break reads as
            // one space.
            line = joinedParagraphs(QStringView(t).mid(a.spans[i].start));
            out.truncated = true;
        }
        if (QString cut = truncateTail(line, f, std::min(width, largestTextFrame)); cut != line) {
            line = std::move(cut);
            out.truncated = true;
        }
        out.lines.push_back({line, f.width(line)});
    }
    double w = 0;
    for (const auto& l : out.lines) w = std::max(w, l.width);
    out.size = QSizeF(w, double(out.lines.size()) * out.lineHeight);
    return out;
}

TextLayout computeLayout(const QString& raw, const TextStyle& style, std::optional<double> widthProposal,
                         std::optional<double> height) {
    const QString t = applyCase(raw, style.textCase);
    if (t.isEmpty()) {
        TextLayout empty;
        empty.scaledPixelSize = scaledPixels(style.font.size);
        const auto f = scaledFont(style.font, empty.scaledPixelSize, style.tracking, style.monospacedDigit);
        empty.ascent = f->ascent();
        empty.lineHeight = f->lineHeight();
        return empty;
    }
    const double width = widthProposal ? std::max(0.0, *widthProposal) : infinity;
    const int fullPx = scaledPixels(style.font.size);
    auto at = [&](int px) { return scaledFont(style, px); };
    const auto full = at(fullPx);
    Attempt a = attempt(t, *full, width, height, style.lineLimit);
    if (a.fits || style.minimumScaleFactor >= 1) return finish(t, *full, fullPx, 1.0, a, width);

    const double f = std::clamp(style.minimumScaleFactor, 0.01, 1.0);
    int lo = std::max(1, int(std::ceil(double(fullPx) * f - eps))), hi = fullPx - 1;
    Attempt best = attempt(t, *at(lo), width, height, style.lineLimit);
    if (!best.fits) return finish(t, *at(lo), lo, double(lo) / fullPx, best, width);
    while (lo < hi) {  // the largest size that fits
        const int mid = (lo + hi + 1) / 2;
        Attempt m = attempt(t, *at(mid), width, height, style.lineLimit);
        if (m.fits) { lo = mid; best = std::move(m); }
        else hi = mid - 1;
    }
    return finish(t, *at(lo), lo, double(lo) / fullPx, best, width);
}

struct LayoutKey {
    QString text;
    TextStyle style;
    std::optional<double> width, height;
    bool operator==(const LayoutKey&) const = default;
};
struct LayoutKeyHash {
    size_t operator()(const LayoutKey& x) const {
        const Font& f = x.style.font;
        return qHashMulti(0, x.text, f.family, f.weight, f.stretch, f.italic, f.size, x.style.tracking,
                          x.style.monospacedDigit, int(x.style.textCase), x.style.lineLimit.value_or(-1),
                          x.style.minimumScaleFactor, x.width.value_or(-1.0), x.height.value_or(-1.0));
    }
};

}  // namespace

struct TextService::Impl {
    mutable std::mutex mutex;
    using Entry = std::pair<LayoutKey, std::shared_ptr<const TextLayout>>;
    std::list<Entry> lru;  // most recent first
    std::unordered_map<LayoutKey, std::list<Entry>::iterator, LayoutKeyHash> index;
    long long hits = 0, misses = 0;
};

TextService& TextService::shared() {
    static TextService service;
    return service;
}

TextService::Impl& TextService::impl() const {
    static Impl i;
    return i;
}

std::shared_ptr<const TextLayout> TextService::layout(const QString& text, const TextStyle& style,
                                                      std::optional<double> width, std::optional<double> height) {
    if (width && !std::isfinite(*width)) width = std::nullopt;    // infinite and unspecified agree
    if (height && !std::isfinite(*height)) height = std::nullopt;
    LayoutKey key{text, style, width, height};
    Impl& d = impl();
    {
        std::lock_guard lock(d.mutex);
        auto it = d.index.find(key);
        if (it != d.index.end()) {
            ++d.hits;
            d.lru.splice(d.lru.begin(), d.lru, it->second);
            return it->second->second;
        }
        ++d.misses;
    }
    auto result = std::make_shared<const TextLayout>(computeLayout(text, style, width, height));
    std::lock_guard lock(d.mutex);
    if (d.index.find(key) == d.index.end()) {
        d.lru.emplace_front(key, result);
        d.index.emplace(std::move(key), d.lru.begin());
        while (d.lru.size() > capacity) {
            d.index.erase(d.lru.back().first);
            d.lru.pop_back();
        }
    }
    return result;
}

namespace {
// Qt draws glyphs this large (device pixels) as outlines instead of cached images.
constexpr double largestCachedGlyph = 64;

void drawRuns(QPainter& p, const ScaledFont& f, const QString& line, QPointF origin, const QBrush& brush, bool solid) {
    p.save();
    p.translate(origin);
    p.scale(1 / k, 1 / k);
    p.setFont(f.font);
    QBrush b = brush;
    if (!solid) {
        // The gradient was laid out in the view's coordinates; follow the text transform.
        QTransform t;
        t.scale(k, k);
        t.translate(-origin.x(), -origin.y());
        b.setTransform(b.transform() * t);
    }
    p.setPen(QPen(b, 0));
    const bool large = f.font.pixelSize() * std::sqrt(std::abs(p.deviceTransform().determinant())) >= largestCachedGlyph;
    auto piece = [&](double x, const QString& s) {
        if (!large) {
            const auto& g = f.glyphs(s);
            for (const QGlyphRun& run : g.runs) p.drawGlyphRun(QPointF(x, -g.baseline), run);
            return;
        }
        p.translate(x, 0);
        p.fillPath(f.outline(s), b);
        p.translate(-x, 0);
    };
    if (!f.mono) {
        piece(0, line);
    } else {
        double x = 0;
        qsizetype i = 0;
        const double cell = f.digitCell * k, track = f.tracking * k;
        while (i < line.size()) {
            qsizetype j = i;
            const bool digits = line[i].isDigit() && line[i].unicode() < 128;
            while (j < line.size() && (line[j].isDigit() && line[j].unicode() < 128) == digits) ++j;
            if (digits) {
                for (qsizetype c = i; c < j; ++c) {
                    const int d = line[c].unicode() - u'0';
                    piece(x + (cell - f.inkWidth[d]) / 2 - f.inkLeft[d], QString(line[c]));
                    x += cell + track;
                }
            } else {
                const QString run = line.mid(i, j - i);
                piece(x, run);
                x += f.metrics.horizontalAdvance(run);
            }
            i = j;
        }
    }
    p.restore();
}
}  // namespace

DrawnTextLog::DrawnTextLog() {
    Q_ASSERT(!drawnTextLog);
    drawnTextLog = this;
}

DrawnTextLog::~DrawnTextLog() { drawnTextLog = nullptr; }

void TextService::draw(QPainter& p, const TextLayout& layout, const TextStyle& style, const QRectF& box,
                       const TextDrawOptions& options) {
    if (layout.lines.empty()) return;
    if (drawnTextLog) {
        QStringList lines;
        for (const auto& line : layout.lines) lines << line.text;
        drawnTextLog->texts_ << lines.join(QLatin1Char('\n'));
    }
    const auto font = scaledFont(style, layout.scaledPixelSize);
    const ScaledFont& f = *font;
    const QBrush brush = options.paint.brush(box);
    const bool solid = options.paint.isColor();
    double y = box.top() + layout.ascent;
    for (const auto& line : layout.lines) {
        const double x = box.left() + (box.width() - line.width) * fraction(options.alignment);
        drawRuns(p, f, line.text, QPointF(x, y), brush, solid);
        if (options.strikethrough && line.width > 0) {
            const double thickness = std::max(f.metrics.lineWidth() / k, 0.5);
            const double sy = y - f.metrics.strikeOutPos() / k;
            p.fillRect(QRectF(x, sy - thickness / 2, line.width, thickness), *options.strikethrough);
        }
        y += layout.lineHeight;
    }
}

std::pair<double, double> TextService::inkRows(const TextLayout& layout, const TextStyle& style, bool strikethrough) {
    double top = infinity, bottom = -infinity;
    if (layout.lines.empty()) return {0, 0};
    const auto f = scaledFont(style, layout.scaledPixelSize);
    double y = layout.ascent;
    for (const auto& line : layout.lines) {
        // The glyphs' outlines (the plain bounding rectangle is as tall as the line).
        const QRectF ink = line.text.isEmpty() ? QRectF() : f->ink(line.text);
        if (ink.height() > 0) {
            top = std::min(top, y + ink.top() / k);
            bottom = std::max(bottom, y + ink.bottom() / k);
        }
        if (strikethrough && line.width > 0) {
            const double thickness = std::max(f->metrics.lineWidth() / k, 0.5);
            const double sy = y - f->metrics.strikeOutPos() / k;
            top = std::min(top, sy - thickness / 2);
            bottom = std::max(bottom, sy + thickness / 2);
        }
        y += layout.lineHeight;
    }
    if (!(top < bottom)) return {0, 0};
    return {top, bottom};
}

double TextService::advance(const QString& text, const Font& font, double tracking, bool monospacedDigit) {
    return scaledFont(font, scaledPixels(font.size), tracking, monospacedDigit)->width(text);
}

void TextService::drawLine(QPainter& p, const QString& text, const Font& font, QPointF baselineOrigin,
                           const Paint& paint, double tracking, bool monospacedDigit) {
    if (drawnTextLog) drawnTextLog->texts_ << text;
    const auto f = scaledFont(font, scaledPixels(font.size), tracking, monospacedDigit);
    const double w = f->width(text);
    const QRectF box(baselineOrigin.x(), baselineOrigin.y() - f->ascent(), w, f->lineHeight());
    drawRuns(p, *f, text, baselineOrigin, paint.brush(box), paint.isColor());
}

TextService::Metrics TextService::metrics(const Font& font) {
    const auto f = scaledFont(font, scaledPixels(font.size), 0, false);
    return {f->metrics.ascent() / k, f->metrics.descent() / k, f->metrics.lineSpacing() / k,
            f->metrics.capHeight() / k, f->metrics.xHeight() / k};
}

TextService::Stats TextService::stats() const {
    Impl& d = impl();
    std::lock_guard lock(d.mutex);
    return {d.hits, d.misses, d.lru.size(), charactersMeasured.load()};
}

void TextService::clear() {
    Impl& d = impl();
    std::lock_guard lock(d.mutex);
    d.lru.clear();
    d.index.clear();
    d.hits = d.misses = 0;
    charactersMeasured = 0;
}

}  // namespace kb::view
