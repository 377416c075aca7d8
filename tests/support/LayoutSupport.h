#pragma once
// Laying out views in tests: exact (unrounded) layouts, layouts at a fixed time, and reading
// frames and texts back from the layout dump by identifier.
#include "platform/view/Layout.h"
#include "platform/view/DrawnTextLog.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kb::test {

// The small and medium tiles most faces are drawn in.
inline const QSizeF small(170, 170), medium(350, 170);

// No rounding to the pixel grid: frames compare with the arithmetic.
inline view::LayoutOptions exact() {
    view::LayoutOptions o;
    o.pixelScale = 0;
    return o;
}

inline view::LayoutOptions at(const QDateTime& now, double pixelScale = 1) {
    view::LayoutOptions o;
    o.now = now;
    o.pixelScale = pixelScale;
    return o;
}

// `v` framed to `size` and laid out exactly, at `now` when given.
inline view::Layout placed(const view::View& v, QSizeF size, std::optional<QDateTime> now = std::nullopt,
                           view::Alignment alignment = view::Alignment::center) {
    view::LayoutOptions o = exact();
    o.now = now;
    return view::layout(v.frame(size.width(), size.height(), alignment), size, o);
}

// Every dump entry with the identifier, in drawing order.
inline std::vector<view::DumpEntry> entries(const view::Layout& l, const QString& id) {
    std::vector<view::DumpEntry> out;
    for (const view::DumpEntry& e : l.dump())
        if (e.identifier == id) out.push_back(e);
    return out;
}

// The text of the first entry with the identifier; `absent` when there is none (a marker such
// as "<none>" tells a missing view from an empty text).
inline QString textOf(const view::Layout& l, const QString& id, const QString& absent = {}) {
    for (const view::DumpEntry& e : l.dump())
        if (e.identifier == id) return e.text;
    return absent;
}

// The text of the first entry with the identifier, or "<none>" when there is none.
inline QString shownText(const view::Layout& l, const QString& id) { return textOf(l, id, QStringLiteral("<none>")); }

// The frame of the view with the identifier; a failed expectation (with the dump) when absent.
inline QRectF frameOf(const view::Layout& l, const QString& id) {
    const auto r = l.frame(id);
    EXPECT_TRUE(r.has_value()) << "no view " << id.toStdString() << "\n" << l.dumpText().toStdString();
    return r.value_or(QRectF());
}

// Every text `v` draws at `size`, canvases included, in drawing order (a wrapped text as its lines
// joined by "\n", a cut one with its "…").
inline QStringList drawnTexts(const view::View& v, QSizeF size, view::LayoutOptions options = {}) {
    view::DrawnTextLog log;
    (void)view::renderImage(v, size, 1, std::move(options));
    return log.texts();
}

}  // namespace kb::test
