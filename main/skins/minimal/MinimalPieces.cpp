/*
 * Turns a look and a caption, or a look and a fraction, into a view tree; the look's fields decide
 * what differs between skins, apart from the label's own test for mono.
 */
#include "main/skins/minimal/MinimalPieces.h"

#include <algorithm>
#include <cmath>

namespace kb::MinimalSkin {

using namespace view;

View Label::body() const {
    const bool mono = look.skin == Skin::mono;
    View number;
    // Without an index, or in a look that is not numbered, this stays an empty view; index 3 reads
    // "03".
    if (look.numbered && index)
        number = view::text(QString::asprintf("%02d", *index)).foreground(look.accent).id(QStringLiteral("minimal.label.number"));
    return vstack(HAlign::leading, 6, {
        mono ? rectangle().fill(look.ink).frame(std::nullopt, 1).id(QStringLiteral("minimal.label.rule")) : View(),
        hstack(VAlign::center, 6, {
            number,
            view::text(look.caption(text)).foreground(mono ? look.ink : look.soft).id(QStringLiteral("minimal.label.caption")),
        })
            .font(look.label(11))
            .tracking(look.tracking)
            .lineLimit(1),
    });
}

double Hairline::height() const { return look.panel == MinimalLook::Panel::elevated ? 6 : 3; }

View Hairline::body() const {
    // NaN counts as empty.
    const double f = std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
    const QColor fill = color.value_or(look.accent);
    const QColor track = look.faint;
    // The fill's width depends on the bar's, known only at layout: 200 points at 0.25 give 50,
    // while 0 still shows a stub of 3.
    return geometryReader([f, fill, track](QSizeF size) {
               return zstack(Alignment::leading, {
                   capsule().fill(track),
                   capsule().fill(fill).frame(std::max(size.width() * f, 3.0), size.height())
                       .id(QStringLiteral("minimal.hairline.fill")),
               });
           })
        .frame(std::nullopt, height())
        .id(QStringLiteral("minimal.hairline"));
}

}  // namespace kb::MinimalSkin
