/*
 * Builds the views of a preview card from plain values and keeps no state between calls. A
 * miniature screen is wrapped by LaptopFrame, which DesktopPreview stands in front of the
 * wallpaper; cardChrome and cardShadow supply the card's surroundings. Lift and hover progress
 * come from the caller, are clamped to 0 … 1 and then blend between a resting and a hovered value.
 */
#include "main/window/DesktopPreview.h"

#include "main/core/base/Color.h"
#include "main/settings/AppPalette.h"
#include "main/themes/DesktopCanvasLayout.h"

#include <QPainterPath>

namespace kb {

using namespace view;

namespace {
double mixed(double from, double to, double t) { return from + (to - from) * t; }

// The base: square top corners, rounded bottom ones.
Shape baseShape() {
    return Shape::custom([](const QRectF& r) {
        // Limits the radius on small laptops: a base 300 wide is 9 high and keeps 6, one 100 wide
        // is 3 high and gets 3.
        const double radius = std::min({6.0, r.width() / 2, r.height()});
        QPainterPath p;
        p.moveTo(r.topLeft());
        p.lineTo(r.topRight());
        p.lineTo(r.right(), r.bottom() - radius);
        // Qt counts arc angles counter-clockwise from three o'clock, so the negative sweeps follow
        // the outline clockwise: right side to bottom here, bottom to left side below.
        p.arcTo(QRectF(r.right() - 2 * radius, r.bottom() - 2 * radius, 2 * radius, 2 * radius), 0, -90);
        p.lineTo(r.left() + radius, r.bottom());
        p.arcTo(QRectF(r.left(), r.bottom() - 2 * radius, 2 * radius, 2 * radius), 270, -90);
        p.closeSubpath();
        return p;
    });
}
}  // namespace

QSizeF LaptopFrame::screenSize() const {
    // For a width of 300 the display is 258, leaving a screen of 250 × 156.25. The lower bound
    // keeps a very narrow laptop from getting a negative size.
    const double w = std::max(0.0, displayWidth() - 8);
    return {w, w * DesktopCanvasLayout::height / DesktopCanvasLayout::width};
}

QSizeF LaptopFrame::bezelSize() const { return screenSize() + QSizeF(8, 8); }
QSizeF LaptopFrame::baseSize() const { return {width, 0.03 * width}; }
QSizeF LaptopFrame::notchSize() const { return {0.14 * width, 0.011 * width}; }

View LaptopFrame::view() const {
    const QSizeF s = screenSize();
    // The padding of 4 on each side is the 8 that screenSize() takes off and bezelSize() adds
    // back; these change together.
    View display = screen.frame(s.width(), s.height())
                       .clipShape(Shape::roundedRect(3))
                       .padding(4)
                       .background(grey(0.06), Shape::roundedRect(8))
                       .overlay(roundedRectangle(8).strokeBorder(grey(0.32), 1));
    View base = zstack(Alignment::top,
                       {shape(baseShape())
                            .fill(LinearGradient{evenStops({grey(0.62), grey(0.3)}), UnitPoint::top, UnitPoint::bottom})
                            .frame(baseSize().width(), baseSize().height()),
                        capsule().fill(grey(0.2)).frame(notchSize().width(), notchSize().height())});
    return vstack(HAlign::center, 0, {display, base}).shadow(srgb(0, 0, 0, 0.55), 14, 0, 8);
}

View pendingScreen(const QImage& wallpaper) {
    View back = wallpaper.isNull() ? color(AppPalette::panel()) : image(wallpaper).scaledToFill();
    View spinner = zstack({circle().stroke(srgb(1, 1, 1, 0.25), 2), circle().trim(0, 0.3).stroke(srgb(1, 1, 1, 0.85), 2)})
                       .frame(16, 16);
    return zstack({back, spinner}).clip();
}

View DesktopPreview::view() const {
    View back = wallpaper.isNull() ? color(AppPalette::panel()) : image(wallpaper).scaledToFill();
    const double t = std::clamp(lift, 0.0, 1.0);
    // Halfway through the hover the scale is 1.015 and the offset 12. Scaling about the bottom
    // keeps the growth from pushing the base down.
    View laptop = LaptopFrame{laptopWidth, screen}.view().scaleEffect(mixed(1.0, 1.03, t), UnitPoint::bottom).offset(0, mixed(14, 10, t));
    View shade = color(LinearGradient{{{0.5, srgb(0, 0, 0, 0)}, {1, srgb(0, 0, 0, 0.45)}}, UnitPoint::top, UnitPoint::bottom});
    // Later entries lie on top, so the shade darkens the wallpaper but not the laptop.
    return zstack({back, shade, laptop}).frame(view::FlexFrame{.maxWidth = infinity, .minHeight = height, .maxHeight = height}).clip();
}

View cardChrome(const View& content, bool highlighted, double hover) {
    const double t = std::clamp(hover, 0.0, 1.0);
    const Shape outline = Shape::roundedRect(14);
    // The highlighted border ignores the hover progress; the plain one has opacity 0.13 at half
    // hover.
    View border = highlighted ? roundedRectangle(14).strokeBorder(withOpacity(AppPalette::accent(), 0.85), 1.5)
                              : roundedRectangle(14).strokeBorder(withOpacity(AppPalette::cream(), mixed(0.08, 0.18, t)), 1);
    return content.clipShape(outline).overlay(border);
}

View cardShadow(double hover) {
    const double t = std::clamp(hover, 0.0, 1.0);
    // At half hover this gives opacity 0.31, radius 11 and 6 down. CardGrid's repaint margins have
    // to stay large enough for the fully hovered values.
    return roundedRectangle(14).fill(AppPalette::panel()).shadow(srgb(0, 0, 0, mixed(0.22, 0.4, t)), mixed(8, 14, t), 0, mixed(4, 8, t));
}

}  // namespace kb
