#include "main/skins/quest/QuestPieces.h"

#include "main/core/base/Numeric.h"
#include "main/faces/kit/Motion.h"
#include "main/skins/quest/QuestPalette.h"
#include "platform/view/Layout.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace kb::QuestSkin {

using namespace view;

// MARK: Sprite

double Sprite::pitch(const QStringList& rows, QSizeF size) {
    if (rows.isEmpty() || !(size.width() > 0) || !(size.height() > 0)) return 0;
    if (!std::isfinite(size.width()) || !std::isfinite(size.height())) return 0;
    qsizetype columns = 1;
    for (const QString& r : rows) columns = std::max(columns, r.size());
    return std::min(size.width() / double(columns), size.height() / double(rows.size()));
}

std::vector<Sprite::Cell> Sprite::cells(const QStringList& rows, QSizeF size) {
    std::vector<Cell> out;
    const double p = pitch(rows, size);
    if (!(p > 0)) return out;
    for (qsizetype r = 0; r < rows.size(); ++r)
        for (qsizetype c = 0; c < rows[r].size(); ++c) {
            const QChar mark = rows[r][c];
            if (mark != QLatin1Char('#') && mark != QLatin1Char('o') && mark != QLatin1Char('+')) continue;
            out.push_back({QRectF(p * double(c), p * double(r), p + overlap, p + overlap), mark});
        }
    return out;
}

View Sprite::body() const {
    const Sprite s = *this;
    return canvas([s](QPainter& p, QSizeF size) {
        // One path a colour: a handful of fills whatever the picture.
        QPainterPath body, rim, glint;
        for (const Cell& c : cells(s.rows, size)) {
            QPainterPath& into = c.mark == QLatin1Char('#') ? body : c.mark == QLatin1Char('o') ? rim : glint;
            into.addRect(c.rect);
        }
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        for (auto* path : {&body, &rim, &glint}) path->setFillRule(Qt::WindingFill);
        if (!body.isEmpty()) p.fillPath(body, s.color);
        if (!rim.isEmpty()) p.fillPath(rim, s.outline);
        if (!glint.isEmpty()) p.fillPath(glint, s.highlight);
        p.restore();
    });
}

// MARK: Status bar

double StatusBar::fillWidth(double width, double value) {
    const double w = std::isfinite(width) ? width : 0;
    return std::max(0.0, (w - 4) * clampFinite(value, 0.0, 1.0, 0.0));
}

View StatusBar::body() const {
    const double v = value;
    const QColor c = color;
    return geometryReader([v, c](QSizeF size) {
               const View fill = vstack(HAlign::center, 0, {
                                     rectangle().fill(withOpacity(c, 0.75)),
                                     rectangle().fill(c),
                                     rectangle().fill(withOpacity(c, 0.7)),
                                 })
                                     .frame(fillWidth(size.width(), v), std::nullopt)
                                     .id(QStringLiteral("quest.bar.fill"))
                                     .padding(2);
               return zstack(Alignment::leading, {
                   rectangle().fill(grey(0, 0.6)),
                   fill,
                   rectangle().strokeBorder(ink, 1.5),
               });
           })
        .frame(std::nullopt, height);
}

// MARK: Stat and gauge

View Stat::body() const {
    return hstack(VAlign::firstTextBaseline, std::nullopt, {
               text(label).foreground(gold()).lineLimit(1).fixedSize().id(QStringLiteral("quest.stat.label")),
               spacer(),
               // A huge rate shrinks rather than lose a digit.
               text(value).lineLimit(1).minimumScaleFactor(0.5).id(QStringLiteral("quest.stat.value")),
           })
        .font(pixel(12));
}

View Gauge::body() const {
    return vstack(HAlign::leading, 6, {
               text(title).font(pixel(13)).foreground(gold()).lineLimit(1).id(QStringLiteral("quest.gauge.title")),
               spacer(0),
               text(reading).font(pixel(40)).lineLimit(1).minimumScaleFactor(0.7).id(QStringLiteral("quest.gauge.reading")),
               StatusBar{value, color}.body().id(QStringLiteral("quest.gauge.bar")),
               text(detail).font(pixel(10.5)).foreground(soft).lineLimit(1).id(QStringLiteral("quest.gauge.detail")),
           })
        .padding(Edge::horizontal, inset)
        .padding(Edge::vertical, insetV)
        .frame({.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading});
}

// MARK: Shadow and layers

View hardShadow(const View& v) { return v.shadow(shadow, 0, shadowOffset, shadowOffset); }

View only(const View& v, Layer shownIn, Layer layer) { return shownIn == layer ? v : v.opacity(0); }

View handLayers(const std::function<View(Layer)>& build) {
    return zstack({hardShadow(build(Layer::still)), build(Layer::hand)});
}

// MARK: Cursor

double Cursor::hop(double t) {
    if (!std::isfinite(t)) return 0;
    return saturatingCast<std::int64_t>(std::floor(3 * t)) % 2 != 0 ? 2 : 0;
}

namespace {

View hand() { return symbol(QStringLiteral("hand.point.right.fill")).font(Fonts::sf(Cursor::size)); }

// The hand with its shadow at rest and hopped, each drawn once for a room's size as a drawing of
// the glyphs onto a clear picture draws it, and laid over the pixels beneath at a frame. The hop
// and the shadow reach right of and below the room.
class HandPlate final : public MotionPlate {
public:
    HandPlate(int, QSize size, double scale) {
        const QSize reach(int(std::ceil((2 + shadowOffset + 1) * scale)), int(std::ceil((shadowOffset + 1) * scale)));
        for (const double hop : {0.0, 2.0}) {
            QImage pose(size + reach, QImage::Format_ARGB32_Premultiplied);
            pose.fill(Qt::transparent);
            {
                QPainter p(&pose);
                p.scale(scale, scale);
                // Drawn apart from the face, so it is given the face's ink.
                const View pair = zstack({hand().foreground(shadow).offset(shadowOffset, shadowOffset), hand().foreground(ink)});
                render(pair.offset(hop, 0), p, QSizeF(size) / scale);
            }
            poses_.emplace_back(pose, pose.rect(), true);
            bounds_.push_back(poses_.back().area().boundingRect());
            area_ += poses_.back().area();
        }
    }
    const QRegion& area() const override { return area_; }
    QRegion reach(double t) const override { return bounds_[pose(t)]; }
    void compose(QImage& image, QPoint origin, double t, const QRegion* clip) const override {
        poses_[pose(t)].over(image, origin, clip);
    }

private:
    static size_t pose(double t) { return Cursor::hop(t) > 0 ? 1 : 0; }
    std::vector<KeptPixels> poses_;
    std::vector<QRect> bounds_;
    QRegion area_;
};

}  // namespace

View Cursor::in(Layer layer) { return layer == Layer::hand ? Cursor{}.body() : hand().opacity(0); }

View Cursor::body() const {
    // The window composes the hops itself, over the face kept beneath the hand.
    class HandArt final : public ArtOf<HandPlate, int> {
    public:
        HandArt() : ArtOf(0) {}
        QMarginsF spill() const override { return {0, 0, 2 + shadowOffset + 1, shadowOffset + 1}; }
    };
    static const auto art = std::make_shared<const HandArt>();
    return hand().opacity(0).overlay(Motion::composed(art, fps)).id(QStringLiteral("quest.cursor"));
}

}  // namespace kb::QuestSkin
