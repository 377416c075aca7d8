#include "main/faces/SharedControls.h"

#include "main/core/base/Numeric.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace kb {

using namespace view;

namespace SharedControls {

View header(const SkinStyle& style, const QString& title, View trailing) {
    return hstack(VAlign::center, 6, {
        text(style.caps(title)).font(style.title(12)).foreground(style.soft).lineLimit(1),
        spacer(4),
        std::move(trailing),
    }).padding(Edge::bottom, style.titleGap);
}

View header(const SkinStyle& style, const QString& title, const QString& symbolName) {
    return header(style, title,
                  symbol(symbolName).font(Fonts::sf(10.5, FontWeight::semibold)).foreground(style.accent));
}

double clampedProgress(double progress) { return clampFinite(progress, 0, 1, 0); }

int dashCount(DialFlavor flavor) {
    switch (flavor) {
    case DialFlavor::segments: return 36;
    case DialFlavor::ticks: return 60;
    case DialFlavor::ring: return 0;
    }
    return 0;
}

int litDashes(int dashes, double progress) {
    if (dashes <= 0) return 0;
    return std::clamp(saturatingRound<int>(dashes * clampedProgress(progress)), 0, dashes);
}

View styledDial(double progress, const SkinStyle& style, DialFlavor flavor, double lineWidth) {
    const double p = clampedProgress(progress);
    const double lw = std::isfinite(lineWidth) ? std::clamp(lineWidth, 0.0, 100.0) : 6.0;
    if (flavor == DialFlavor::ring) {
        StrokeStyle butt;
        butt.lineWidth = lw;
        StrokeStyle round = butt;
        round.cap = Qt::RoundCap;
        return zstack({
            circle().stroke(style.faint, butt),
            circle().trim(0, std::max(p, 0.002)).stroke(style.accent, round).rotation(-90),
        }).padding(lw / 2);
    }
    const int n = dashCount(flavor);
    const int lit = litDashes(n, p);
    const QColor accent = style.accent, faint = style.faint;
    return canvas([=](QPainter& g, QSizeF size) {
        const QPointF c(size.width() / 2, size.height() / 2);
        const double r = std::min(size.width(), size.height()) / 2;
        if (!(r > 0)) return;
        g.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < n; ++i) {
            double len = 0, width = 0;
            Qt::PenCapStyle cap = Qt::FlatCap;
            if (flavor == DialFlavor::segments) {
                len = lw + 1;
                width = r * 2 * std::numbers::pi / n * 0.55;
            } else {
                const bool major = i % 5 == 0;
                len = major ? lw + 2 : lw - 1;
                width = major ? 1.8 : 1.0;
                cap = Qt::RoundCap;
            }
            const double a = 2 * std::numbers::pi * i / n - std::numbers::pi / 2;
            const QPointF dir(std::cos(a), std::sin(a));
            QPen pen(i < lit ? accent : faint, width, Qt::SolidLine, cap);
            g.setPen(pen);
            g.drawLine(c + dir * std::max(0.0, r - len), c + dir * r);
        }
        if (flavor == DialFlavor::ticks) {
            const double a = 2 * std::numbers::pi * p - std::numbers::pi / 2;
            const double rr = r - lw - 6;
            const QPointF dot = c + QPointF(std::cos(a), std::sin(a)) * rr;
            g.setPen(Qt::NoPen);
            g.setBrush(accent);
            g.drawEllipse(dot, 3.0, 3.0);
        }
    });
}

View skinButton(const SkinStyle& style, const QString& symbolName, const std::optional<QString>& title,
                bool prominent, std::function<void()> action) {
    const QColor content = prominent ? style.accent : style.soft;
    Views parts{symbol(symbolName).font(Fonts::sf(9.5, FontWeight::bold))};
    if (title) parts.push_back(text(style.caps(*title)).font(style.title(11)).lineLimit(1).fixedSize());
    const Shape capsuleShape = Shape::capsule();
    View label = hstack(VAlign::center, 4, std::move(parts))
                     .foreground(content)
                     .padding(Edge::horizontal, title ? 9 : 0)
                     .frame(FlexFrame{.minWidth = 24, .minHeight = 22});
    View back = prominent ? capsule().fill(kb::withOpacity(style.accent, 0.14)) : View();
    return label.background(back)
        .overlay(capsule().strokeBorder(prominent ? kb::withOpacity(style.accent, 0.7) : style.faint, 1))
        .contentShape(capsuleShape)
        .onTap(std::move(action));
}

double levelWidth(double level, double width) {
    if (!std::isfinite(width) || width <= 0) return 0;
    return std::max(2.0, clampFinite(level, 0, 1, 0) * width);
}

View levelBar(double level, const QColor& color, const QColor& track) {
    return geometryReader([=](QSizeF size) {
        return zstack(Alignment::leading, {
            capsule().fill(track),
            capsule().fill(color).frame(levelWidth(level, size.width()), size.height()),
        });
    });
}

View sharedPadding(const View& face, const SkinStyle& style) {
    const double h = std::min(clampFinite(style.inset, 0, 21, 0), 21.0);
    return face.padding(Edge::horizontal, h)
        .padding(Edge::vertical, 15)
        .frame(FlexFrame{.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading});
}

}  // namespace SharedControls
}  // namespace kb
