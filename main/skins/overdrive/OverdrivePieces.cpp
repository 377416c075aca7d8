/*
 * Builds the small views shared by the overdrive faces, together with the arithmetic behind them.
 * Static functions of time, index, seed or width settle what to draw, and the body() methods turn
 * the answers into views. The glitching label and the blinking square go further: they hand the
 * motion kit a plate of two kept frames, a function choosing the frame for a time and a function
 * giving the next change. Those two functions have to agree, or a frame would change without a
 * wake. Readout stacks Header, Glitch and Segments into a whole face.
 */
#include "main/skins/overdrive/OverdrivePieces.h"

#include "main/core/base/Color.h"
#include "main/core/base/SeededRandom.h"
#include "main/faces/kit/Motion.h"
#include "platform/view/Layout.h"

#include <QHash>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cmath>

namespace kb::OverdriveSkin {

using namespace view;

// MARK: Glitch

double Glitch::seed(const QString& text) {
    // Counts graphemes rather than UTF-16 units, so a letter with a combining accent counts once
    // and "42%" gives 3. The finder returns -1 past the end, which stops the loop; empty text
    // gives 0.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0) ++count;
    return count;
}

// A flicker value below 1 marks a burst. The plate picks its frame with this test but takes its
// wake times from a BurstSchedule, so both must be given the same period and seed.
bool Glitch::glitching(const QString& text, double t) { return Wave::flicker(t, seed(text), period) < 1; }

// With a split of 1.5 the red copy rests at (-1.5, 0.5) and jumps to (-4.5, 1.5); the cyan copy
// mirrors it. reachOf() relies on these factors, so a wider jump here needs a wider reach there.
Glitch::Pose Glitch::pose(double split, bool glitching) {
    if (glitching) return {QPointF(-3 * split, 1.5), QPointF(3 * split, -1.5), QPointF(1, 0)};
    return {QPointF(-split, 0.5), QPointF(split, -0.5), QPointF(0, 0)};
}

namespace {

// How far the copies may draw beyond the label, with a point for their antialiased edges.
QMarginsF reachOf(double split) {
    // A split of 1.5 gives ceil(4.5 + 2) = 7 points at each side. plate() takes these margins off
    // the box and body() adds them around the label, so both must ask this function.
    const double x = std::ceil(3 * std::abs(split) + 2), y = 3;
    return {x, y, x, y};
}

// The hidden label and the three visible copies share this setup, so they shrink and truncate
// alike and stay in register.
View lettering(const Glitch& g, const QColor& colour) {
    return text(g.text).font(g.font).foreground(colour).lineLimit(1).minimumScaleFactor(0.5);
}

// The two poses drawn once for a label's box grown by its reach, and kept.
class GlitchArt final : public ValuedArt<GlitchArt> {
public:
    // The schedule reads g_.text because g has already been moved from; g_ must therefore stay
    // declared before schedule_, as members are initialised in that order.
    explicit GlitchArt(Glitch g) : g_(std::move(g)), schedule_(BurstMotion{.period = Glitch::period, .seed = Glitch::seed(g_.text), .fps = 0}.schedule()) {}
    std::shared_ptr<const MotionPlate> plate(QSize size, double scale) const override {
        // Local copies for the lambdas to capture by value, so the plate does not depend on this
        // object staying alive.
        const Glitch g = g_;
        const QMarginsF m = reachOf(g.split);
        const BurstSchedule sched = schedule_;
        const QString text = g.text;
        return std::make_shared<KeptFramesPlate>(
            size, scale, 2,
            [g, m](QPainter& p, QSizeF box, int frame) {
                // Undoes the growth made in body(): with a split of 1.5 a box of 114 × 26 gives
                // back a label of 100 × 20.
                const QSizeF label(box.width() - m.left() - m.right(), box.height() - m.top() - m.bottom());
                render(g.drawn(frame == 1).frame(label.width(), label.height()).padding({m.top(), m.left(), m.bottom(), m.right()}), p, box);
            },
            [text](double t) { return Glitch::glitching(text, t) ? 1 : 0; },
            [sched](double t) { return sched.next(t).value_or(INFINITY); });
    }
    // Gathers what the picture and its timing depend on. A new field of Glitch that changes either
    // belongs in this tuple too.
    auto value() const {
        const Font& f = g_.font;
        return std::tuple(g_.text, f.requestedName, f.family, f.weight, f.italic, f.stretch, f.size, g_.split, g_.color.rgba());
    }

private:
    Glitch g_;
    BurstSchedule schedule_;
};

}  // namespace

View Glitch::drawn(bool glitching) const {
    const Pose at = pose(split, glitching);
    return zstack({
        lettering(*this, withOpacity(red, 0.85)).offset(at.red.x(), at.red.y()),
        lettering(*this, withOpacity(cyan, 0.75)).offset(at.cyan.x(), at.cyan.y()),
        lettering(*this, color).offset(at.label.x(), at.label.y()),
    });
}

View Glitch::body() const {
    const QMarginsF m = reachOf(split);
    const auto art = std::make_shared<const GlitchArt>(*this);
    // The transparent label alone sets the size. The negative padding lets the art reach past it
    // on all sides without moving its neighbours, and the opacity comes before the overlay so that
    // it hides the label and not the art.
    return lettering(*this, color)
        .opacity(0)
        .overlay(BurstMotion{.period = period, .seed = seed(text)}.composed(art)
                     .padding({-m.top(), -m.left(), -m.bottom(), -m.right()}))
        .id(QStringLiteral("overdrive.glitch"));
}

// MARK: Header

QString Header::indexText(int index) { return QString::asprintf("%02d", index); }

View Header::body() const {
    // The spacer pushes the index to the trailing end. The calls are written view::text because
    // the member `text` hides the function inside this struct.
    return hstack(VAlign::center, std::nullopt, {
               rectangle().fill(color).frame(6, 6),
               view::text(text).uppercased().font(label(12)).tracking(1.4).foreground(color).lineLimit(1)
                   .id(QStringLiteral("overdrive.header.title")),
               spacer(),
               view::text(indexText(index)).font(code(10.5)).foreground(withOpacity(color, 0.7)).lineLimit(1).fixedSize()
                   .id(QStringLiteral("overdrive.header.index")),
           })
        .id(QStringLiteral("overdrive.header"));
}

// MARK: Segments

int Segments::lit(double value, int count) {
    // Not-a-number has to be caught first: clamp would pass it through, and converting it to int
    // is undefined.
    if (std::isnan(value) || count <= 0) return 0;
    // Of 14 segments, 0.25 gives 3.5 and lights 4. Infinities clamp to an empty or a full row.
    return int(std::round(std::clamp(value, 0.0, 1.0) * count));  // halves away from zero
}

QColor Segments::colour(int index, int lit, int count) {
    // Tested before the red zone, so an unlit segment near the end stays faint. In a row of 14,
    // indexes 11 to 13 turn red once lit.
    if (index >= lit) return faint;
    return index >= count - 3 ? red : yellow();
}

QPolygonF Segments::outline(int index, int count, double width) {
    const int n = std::max(count, 1);
    // A row 200 wide with 14 segments has 39 points of gaps, leaving 161 / 14 = 11.5 for each;
    // segment 1 then starts at 14.5. Raising the count to at least 1 avoids dividing by zero.
    const double w = (width - gap * (n - 1)) / n;
    const double x = index * (w + gap);
    // x' = x − 0.35 y + 3 in the segment's own frame.
    const auto at = [](double px, double py) { return QPointF(px - lean * py + shift, py); };
    return QPolygonF({at(x, 0), at(x + w, 0), at(x + w, height), at(x, height)});
}

View Segments::body() const {
    const int n = std::max(count, 0);
    const int on = lit(value, n);
    return canvas([n, on](QPainter& p, QSizeF size) {
               p.setRenderHint(QPainter::Antialiasing);
               p.setPen(Qt::NoPen);
               const QColor accent = yellow();
               for (int i = 0; i < n; ++i) {
                   // The same choice as colour(), written out so that the accent is read once per
                   // painting; the two must be kept alike.
                   const QColor c = i >= on ? faint : i >= n - 3 ? red : accent;
                   p.setBrush(c);
                   p.drawPolygon(outline(i, n, size.width()));
               }
           })
        .frame(std::nullopt, height)
        .id(QStringLiteral("overdrive.segments"));
}

// MARK: Barcode

std::vector<Barcode::Bar> Barcode::bars(int seed, double width) {
    std::vector<Bar> out;
    // The negated comparison also turns away not-a-number. An infinite width would keep the loop
    // below from ending.
    if (!(width > 0) || !std::isfinite(width)) return out;
    // Widened to 64 bits before adding, so the largest int cannot overflow.
    SeededRandom random(static_cast<uint64_t>(static_cast<int64_t>(seed) + 7));
    double x = 0;
    // Each turn advances 2 to 6 points, so a width of 100 takes 17 to 50 bars. The bar is drawn
    // from the generator before its gap; swapping the two would change the code of a given seed.
    do {
        const double b = double(random.I(1, 3));
        out.push_back({x, b});
        x += b + double(random.I(1, 3));
    } while (x < width);
    return out;
}

View Barcode::body() const {
    const int s = seed;
    return canvas([s](QPainter& p, QSizeF size) {
               p.save();
               p.setClipRect(QRectF(QPointF(), size));
               // The sequence depends on the seed alone, so a wider frame keeps the bars it had
               // and gains more at the right.
               for (const Bar& b : bars(s, size.width())) p.fillRect(QRectF(b.x, 0, b.width, size.height()), QColor(Qt::black));
               p.restore();
           })
        .id(QStringLiteral("overdrive.barcode"));
}

// MARK: Readout

View Readout::body() const {
    // The spacer takes up the free height between the header and the figure. OverdriveSkin::code
    // is qualified because the member `code` hides the font function.
    return vstack(HAlign::leading, 2, {
               Header{title, index, yellow()}.body(),
               spacer(0),
               hstack(VAlign::firstTextBaseline, 3, {
                   Glitch{figure, display(52), 1.5, foreground}.body().id(QStringLiteral("overdrive.readout.figure")),
                   text(unit).font(label(16)).foreground(yellow()).lineLimit(1).fixedSize().id(QStringLiteral("overdrive.readout.unit")),
               }),
               Segments{value, 14}.body().padding(Edge::bottom, 4),
               text(code).font(OverdriveSkin::code(10.5)).foreground(soft).lineLimit(1).id(QStringLiteral("overdrive.readout.code")),
           })
        .padding(Edge::horizontal, inset)
        .padding(Edge::vertical, insetV)
        .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading});
}

// MARK: Live square

double LiveSquare::opacity(double t) {
    if (!std::isfinite(t)) return 1;
    // At t = 0.7 the floor of 1.05 is 1, so the square is dim; at 1.4 the floor of 2.1 is 2 and it
    // is opaque. Comparing with 0 also covers negative times, where fmod gives -1.
    return std::fmod(std::floor(t * 1.5), 2.0) != 0 ? 0.25 : 1;
}

View LiveSquare::body() const {
    class SquareArt final : public ValuedArt<SquareArt> {
    public:
        std::shared_ptr<const MotionPlate> plate(QSize size, double scale) const override {
            // Frame 1 is the dim one. The next change is the next whole value of 1.5 t: from t =
            // 1, (1 + 1) / 1.5 = 1.33 s.
            return std::make_shared<KeptFramesPlate>(
                size, scale, 2,
                [](QPainter& p, QSizeF box, int frame) { p.fillRect(QRectF(QPointF(), box), withOpacity(red, frame == 1 ? 0.25 : 1)); },
                [](double t) { return opacity(t) < 1 ? 1 : 0; },
                [](double t) { return (std::floor(t * 1.5) + 1) / 1.5; });
        }
        // No fields to tell one square from another, hence the empty tuple.
        std::tuple<> value() const { return {}; }
    };
    // One stateless object serves all the squares, made on first use.
    static const auto art = std::make_shared<const SquareArt>();
    return Motion::composed(art, fps).frame(side, side).id(QStringLiteral("overdrive.live"));
}

}  // namespace kb::OverdriveSkin
