#pragma once
// The fixed, warm, dark palette of the application's own windows (main window, Settings tab, the
// per-widget panel, the edit toolbar and backdrop). It follows neither the system appearance nor
// the skins. Colours are sRGB; those given by components are opaque.
//
// Also the snapshot flag: true on a window tree that is being rendered into an image file rather
// than shown, set on the root by the interface renderer and inherited by every child widget.
#include <QColor>

class QWidget;

namespace kb {

namespace AppPalette {
QColor window();     // main window and per-widget panel background
QColor sidebar();
QColor panel();      // cards, panel sections
QColor raised();     // raised surfaces: an off switch's track
QColor selected();   // the pill picker's thumb
QColor cream();      // the light base every text colour derives from
QColor text();       // equals cream
QColor secondary();  // cream at 0.6
QColor tertiary();   // cream at 0.36
QColor stroke();     // cream at 0.09: hairlines
QColor well();       // black at 0.3: sunken wells
QColor accent();     // accent fills
QColor ink();        // content drawn on accent
QColor danger();     // labels of destructive buttons
}  // namespace AppPalette

// Whether `widget` belongs to a tree rendered into an image: the flag of the nearest ancestor
// (the widget itself included) that has one set, else false.
bool isSnapshot(const QWidget* widget);
// Sets the flag on a subtree's root.
void setSnapshot(QWidget* root, bool on);

}  // namespace kb
