#include "main/skins/abyss/AbyssPieces.h"

#include "main/core/base/Color.h"
#include "main/faces/kit/Motion.h"
#include "main/skins/abyss/AbyssPalette.h"
#include "platform/view/ComposedMotion.h"
#include "platform/view/Timeline.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace kb::AbyssSkin {

using namespace view;

View Nameplate::body() const {
    return view::text(shown())
        .font(engraved(11))
        .tracking(1.4)
        .foreground(engraving)
        .lineLimit(1)
        .id(QStringLiteral("abyss.plate.text"))
        .padding(Edge::horizontal, 8)
        .frame(std::nullopt, height)
        .background(capsule().fill(brassFill))
        .overlay(capsule().strokeBorder(grey(0, 0.4), 0.8))
        .id(QStringLiteral("abyss.plate"));
}

NeedleGauge BrassGauge::dial() const {
    const bool fullTurn = sweep >= 360;
    NeedleGauge g;
    g.value = value;
    g.start = start;
    g.sweep = sweep;
    g.face = cream;
    g.ink = dialInk;
    g.needle = dialInk;
    if (!fullTurn) g.bands = {{0.82, 1.0, red}};
    g.majorTicks = fullTurn ? 12 : 5;
    g.minorTicks = 4;
    g.labels = labels;
    g.title = title;
    g.unit = unit;
    // Baskerville's "CPU %" is as wide as the gap between the "0" and "100" beside it.
    if (!fullTurn) g.unitDrop = 0.66;
    g.labelFont = serif(11);
    g.titleFont = engraved(10.5);
    return g;
}

View BrassGauge::body() const {
    // The whole gauge is an opaque disc, so the brass disc's shadow is the gauge's, and a plain
    // shape's shadow is found in the cache instead of being blurred again every frame.
    return zstack({
               circle().fill(brassFill).shadow(grey(0, 0.5), 4, 0, 2),
               dial().view().id(QStringLiteral("abyss.gauge.dial")).padding(rim),
               circle().strokeBorder(grey(0, 0.4), 1),
               circle().fill(LinearGradient{.stops = {{0, grey(1, 0.28)}, {1, grey(1, 0)}},
                                            .start = UnitPoint::topLeading,
                                            .end = UnitPoint::center})
                   .padding(6),
           })
        .id(QStringLiteral("abyss.gauge"));
}

// MARK: Sonar beam

double SonarBeam::angle(double t) {
    if (!std::isfinite(t)) return 0;
    return std::fmod(t, period) / period * 360;
}

int SonarBeam::frame(double t) {
    double a = angle(t);
    if (a < 0) a += 360;
    // Frames fall on the frame grid, whose angles come out a hair either side of a whole step.
    return int(std::floor(a / stepDegrees + 1e-6)) % frames;
}

namespace {

// The wedge of frame k (k steps at its leading edge) on a screen of `size` points.
void drawBeam(QPainter& p, QSizeF size, const QColor& accent, int k) {
    const QPointF c(size.width() / 2, size.height() / 2);
    const double r = std::min(size.width(), size.height()) / 2;
    const auto rim = [&](double degrees) {
        const double a = degrees * std::numbers::pi / 180;
        return QPointF(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
    };
    const double theta = SonarBeam::stepDegrees * k;
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath wedge(c);
    // Qt's angles run counter-clockwise: negated to turn clockwise on screen.
    wedge.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), -(theta - 40), -40);
    wedge.closeSubpath();
    QLinearGradient fill(rim(theta - 40), rim(theta));
    fill.setColorAt(0, kb::withOpacity(accent, 0));
    fill.setColorAt(1, kb::withOpacity(accent, 0.45));
    p.fillPath(wedge, fill);
}

class BeamArt final : public ValuedArt<BeamArt> {
public:
    // In 8 bits a channel, as the key has it: equal keys draw equal beams.
    explicit BeamArt(QColor accent) : accent_(QColor::fromRgba(accent.rgba())) {}
    std::shared_ptr<const MotionPlate> plate(QSize size, double scale) const override {
        const QColor accent = accent_;
        return std::make_shared<KeptFramesPlate>(
            size, scale, SonarBeam::frames, [accent](QPainter& p, QSizeF box, int k) { drawBeam(p, box, accent, k); },
            SonarBeam::frame);
    }
    auto value() const { return std::tuple(accent_.rgba()); }
    std::vector<QRectF> holes(QSizeF size, double t) const override {
        // Everything but the wedge's bounding box: a step redraws the wedges it leaves and enters.
        const double theta = SonarBeam::stepDegrees * SonarBeam::frame(t);
        const QPointF c(size.width() / 2, size.height() / 2);
        const double r = std::min(size.width(), size.height()) / 2;
        QRectF wedge(c, QSizeF(0, 0));
        for (double a = theta - 40; a < theta; a += 5) {
            const double rad = a * std::numbers::pi / 180;
            wedge |= QRectF(QPointF(c.x() + r * std::cos(rad), c.y() + r * std::sin(rad)), QSizeF(0, 0));
        }
        const double rad = theta * std::numbers::pi / 180;
        wedge |= QRectF(QPointF(c.x() + r * std::cos(rad), c.y() + r * std::sin(rad)), QSizeF(0, 0));
        return holesAround(QRectF(QPointF(), size), wedge.adjusted(-1, -1, 1, 1));
    }

private:
    QColor accent_;
};

}  // namespace

View SonarBeam::at(const QDateTime& date) const { return composedMotion(std::make_shared<const BeamArt>(accent), date); }

// MARK: Ballast bubbles

BallastBubbles::Bubble BallastBubbles::bubble(int i, double t, double rise) {
    const double sway = 1.5 * std::sin(2 * t + i) + (i % 2 == 1 ? 5 : -5);
    return {3.0 + 2 * (i % 3), QPointF(sway, -6 - std::fmod(9 * t + rise * i / 6, rise))};
}

namespace {

class BubblesPlate final : public MotionPlate {
public:
    BubblesPlate(double rise, QSize size, double scale) : rise_(rise), size_(size), scale_(scale) {
        // The columns the six sway in, from their lowest place up to the top of their climb.
        const double w = size.width() / scale, h = size.height() / scale;
        const QRectF column(w / 2 - 11, h - 6 - rise - 8, 22, rise + 9);
        area_ = QRegion(QRectF(column.topLeft() * scale, column.size() * scale).toAlignedRect()) & QRect(QPoint(), size);
    }
    const QRegion& area() const override { return area_; }
    QRegion reach(double t) const override {
        QRegion out;
        for (int i = 0; i < 6; ++i) out += ring(i, t).bounds;
        return out & area_;
    }
    void compose(QImage& image, QPoint origin, double t, const QRegion* clip) const override {
        // White at 0.5, premultiplied.
        const quint32 white = qPremultiply(qRgba(255, 255, 255, 128));
        uchar* const bits = image.bits();
        const auto line = size_t(image.bytesPerLine());
        for (int i = 0; i < 6; ++i) {
            const Ring g = ring(i, t);
            QRect r = g.bounds.translated(origin) & image.rect() & area_.boundingRect().translated(origin);
            const auto draw = [&](const QRect& part) {
                for (int y = part.top(); y <= part.bottom(); ++y) {
                    auto* row = reinterpret_cast<quint32*>(bits + size_t(y) * line);
                    const double dy = y - origin.y() + 0.5 - g.centre.y();
                    for (int x = part.left(); x <= part.right(); ++x) {
                        const double d = std::hypot(x - origin.x() + 0.5 - g.centre.x(), dy);
                        // The share of the pixel between the two radii, its edges a pixel wide.
                        const double cover = std::clamp(g.outer - d + 0.5, 0.0, 1.0) - std::clamp(g.inner - d + 0.5, 0.0, 1.0);
                        const auto c = quint32(std::lround(cover * 255));
                        if (c) row[x] = Compose::over(Compose::scaled(white, c), row[x]);
                    }
                }
            };
            if (!clip) {
                draw(r);
                continue;
            }
            for (const QRect& q : *clip) draw(r & q);
        }
    }

private:
    struct Ring {
        QPointF centre;  // box pixels
        double outer = 0, inner = 0;
        QRect bounds;
    };
    Ring ring(int i, double t) const {
        const BallastBubbles::Bubble b = BallastBubbles::bubble(i, t, rise_);
        const double w = size_.width() / scale_, h = size_.height() / scale_;
        Ring g;
        // Unmoved, a bubble sits at the bottom centre of the tank.
        g.centre = QPointF(w / 2 + b.offset.x(), h - b.diameter / 2 + b.offset.y()) * scale_;
        g.outer = b.diameter / 2 * scale_;
        g.inner = std::max(0.0, b.diameter / 2 - 1) * scale_;
        const double e = g.outer + 1;
        g.bounds = QRect(QPoint(int(std::floor(g.centre.x() - e)), int(std::floor(g.centre.y() - e))),
                         QPoint(int(std::ceil(g.centre.x() + e)), int(std::ceil(g.centre.y() + e))));
        return g;
    }
    double rise_;
    QSize size_;
    double scale_;
    QRegion area_;
};

}  // namespace

View BallastBubbles::body() const {
    return Motion::composed(std::make_shared<const ArtOf<BubblesPlate, double>>(rise), fps);
}

}  // namespace kb::AbyssSkin
