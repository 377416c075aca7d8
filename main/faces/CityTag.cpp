#include "main/faces/CityTag.h"

#include "platform/view/Layout.h"

namespace kb::CityTag {

using namespace view;

namespace {
constexpr double margin = 8;
}

View view(const SkinStyle& style, const QString& city) {
    return hstack(VAlign::center, 4, {
        symbol(QStringLiteral("globe")).font(Fonts::sf(9, FontWeight::semibold)),
        text(style.caps(city)).font(style.body(10.5)).lineLimit(1).id("city"),
    }).foreground(style.soft)
        .padding(Edge::horizontal, 8)
        .padding(Edge::vertical, 3)
        .background(kb::withOpacity(QColor(Qt::black), 0.25), Shape::capsule())
        .id("cityTag")
        .padding(margin);
}

double reach(const SkinStyle& style) {
    // Any name gives the tag the same height: one line.
    LayoutOptions exact;
    exact.pixelScale = 0;
    const Layout l = layout(view(style, QStringLiteral("X")), QSizeF(400, 100), exact);
    return l.frame(QStringLiteral("cityTag")).value_or(QRectF()).height() + margin;
}

View over(const View& face, const SkinStyle& style, WidgetKind kind, const std::optional<QString>& city) {
    if (kind != WidgetKind::clock || !city) return face;
    return face.overlay(view(style, *city), Alignment::bottomTrailing);
}

}  // namespace kb::CityTag
