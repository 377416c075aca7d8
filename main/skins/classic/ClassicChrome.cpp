/*
 * Draws the window that stands behind a classic face and names it after the widget's kind. body()
 * stacks a title bar, a one-point line and a blank page, then adds the outline, the shadow and the
 * outer margins. frame() works out the same rectangle from those margins without building a view,
 * so the two must change together.
 */
#include "main/skins/classic/ClassicChrome.h"

#include "main/skins/classic/ClassicPalette.h"

namespace kb::ClassicSkin {

using namespace view;

QString title(std::optional<WidgetKind> kind) {
    if (!kind) return QStringLiteral("Untitled");
    switch (*kind) {
    case WidgetKind::clock: return QStringLiteral("Alarm Clock");
    case WidgetKind::calendar: return QStringLiteral("Calendar");
    case WidgetKind::cpu: return QStringLiteral("CPU Monitor");
    case WidgetKind::memory: return QStringLiteral("About This Computer");
    case WidgetKind::disk: return QStringLiteral("Hard Disk");
    case WidgetKind::battery: return QStringLiteral("Battery");
    case WidgetKind::network: return QStringLiteral("Network");
    case WidgetKind::downloads: return QStringLiteral("Copy");
    case WidgetKind::processes: return QStringLiteral("Applications");
    case WidgetKind::weather: return QStringLiteral("Weather");
    case WidgetKind::events: return QStringLiteral("Note Pad");
    case WidgetKind::nowPlaying: return QStringLiteral("Music");
    case WidgetKind::photo: return QStringLiteral("Scrapbook");
    case WidgetKind::focus: return QStringLiteral("Timer");
    case WidgetKind::reminders: return QStringLiteral("To Do");
    case WidgetKind::countdown: return QStringLiteral("Countdown");
    case WidgetKind::sky: return QStringLiteral("Almanac");
    case WidgetKind::activity: return QStringLiteral("Activity");
    case WidgetKind::quote: return QStringLiteral("Quote of the Day");
    case WidgetKind::devices: return QStringLiteral("Chooser");
    }
    // Reached by a value outside the enumerators. The switch has no default, which lets a compiler
    // that checks switches point out a kind without a title.
    return QStringLiteral("Untitled");
}

// A tile of 170 × 170 gives a window at (3, 3) measuring 162 × 162. The shadow isn't counted in.
QRectF Window::frame(QSizeF size) {
    return QRectF(marginLeading, marginTop, size.width() - marginLeading - marginTrailing,
                  size.height() - marginTop - marginBottom);
}

View Window::body() const {
    const View stripeLines = canvas([](QPainter& p, QSizeF s) {
        for (double y : stripes) p.fillRect(QRectF(2, y, s.width() - 4, 1), ink);
    });
    // The close box: an 11 × 13 outline on a 15-wide white patch that interrupts the stripes.
    const View close = rectangle().fill(paper).frame(15, 13)
                           .overlay(rectangle().strokeBorder(ink, 1).padding(Edge::horizontal, 2))
                           .id(QStringLiteral("classic.window.close"));
    // Later layers cover earlier ones: the stripes run the full width, and the close box and the
    // title each lay a patch of paper over them. The title's padding comes before its background,
    // so the patch reaches 8 points past the text on either side.
    const View bar = zstack({
                         stripeLines,
                         hstack(VAlign::center, 0, {close, spacer()}).padding(Edge::leading, 8),
                         text(title).font(system(12)).foreground(ink).lineLimit(1)
                             .id(QStringLiteral("classic.window.title"))
                             .padding(Edge::horizontal, 8)
                             .background(paper),
                     })
                         .frame(std::nullopt, titleBar);
    // The order of modifiers matters. The shadow is added after the paper and the outline, so it
    // lies behind both and shows as a 2-point strip at the bottom and trailing edges; the 5-point
    // margins there leave 3 points clear, as on the other sides.
    return vstack(HAlign::center, 0, {bar, rectangle().fill(ink).frame(std::nullopt, 1), rectangle().fill(paper)})
        .background(paper)
        .overlay(rectangle().strokeBorder(ink, 1))
        .background(rectangle().fill(ink).offset(shadowOffset, shadowOffset))
        .id(QStringLiteral("classic.window"))
        .padding(EdgeInsets{.top = marginTop, .leading = marginLeading, .bottom = marginBottom, .trailing = marginTrailing});
}

}  // namespace kb::ClassicSkin
