/*
 * Supplies the fixed colours of the application's own windows and the flag that marks a widget
 * tree as a snapshot. The softer text shades and the hairline stroke are cream at lower opacity,
 * so a change to cream carries over to them. The flag is a dynamic property kept only on the
 * widget it was set on.
 */
#include "main/settings/AppPalette.h"

#include "main/core/base/Color.h"

#include <QVariant>
#include <QWidget>

namespace kb {

namespace {
constexpr const char* snapshotProperty = "kb.snapshot";
}

namespace AppPalette {
// Function-local statics: built once, on first use, safely from any thread.
QColor window() { static const QColor c = srgb(0.075, 0.071, 0.067); return c; }
QColor sidebar() { static const QColor c = srgb(0.09, 0.086, 0.078); return c; }
QColor panel() { static const QColor c = srgb(0.114, 0.11, 0.102); return c; }
QColor raised() { static const QColor c = srgb(0.165, 0.157, 0.145); return c; }
QColor selected() { static const QColor c = srgb(0.21, 0.2, 0.18); return c; }
QColor cream() { static const QColor c = srgb(0.937, 0.922, 0.886); return c; }
QColor text() { return cream(); }
QColor secondary() { static const QColor c = withOpacity(cream(), 0.6); return c; }
QColor tertiary() { static const QColor c = withOpacity(cream(), 0.36); return c; }
QColor stroke() { static const QColor c = withOpacity(cream(), 0.09); return c; }
QColor well() { static const QColor c = srgb(0, 0, 0, 0.3); return c; }
QColor accent() { static const QColor c = srgb(0.937, 0.902, 0.824); return c; }
QColor ink() { static const QColor c = srgb(0.169, 0.149, 0.11); return c; }
QColor danger() { static const QColor c = srgb(1.0, 0.36, 0.33); return c; }
}  // namespace AppPalette

bool isSnapshot(const QWidget* widget) {
    // An unset property reads as an invalid variant and the walk goes on upwards. A false set on a
    // nearer widget ends it, even below a root marked true. A null widget gives false.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant v = w->property(snapshotProperty);
        if (v.isValid()) return v.toBool();
    }
    return false;
}

void setSnapshot(QWidget* root, bool on) { root->setProperty(snapshotProperty, on); }

}  // namespace kb
