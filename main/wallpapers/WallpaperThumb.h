#pragma once
// A skin's wallpaper thumbnail as a view for cards, chips and tiles: the panel colour while the
// picture loads, then the thumbnail filling the view (aspect kept, cropped, clipped to the view's
// rectangle) fading in with ease-out over 0.2 s. Showing the view starts the skin's background
// job when the store has no thumbnail yet. The view sets no size of its own.
#include "main/core/Skin.h"

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

namespace kb {

class WallpaperStore;

class WallpaperThumb : public QWidget {
    Q_OBJECT
public:
    // The main window's card and panel colour, shown while the picture loads.
    static QColor panelColor() { return QColor::fromRgbF(0.114f, 0.11f, 0.102f); }
    static constexpr int fadeMs = 200;

    // nullptr: the shared store.
    explicit WallpaperThumb(Skin skin, WallpaperStore* store = nullptr, QWidget* parent = nullptr);
    Skin skin() const { return skin_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Skin skin_;
    WallpaperStore& store_;
    QVariantAnimation fade_;
    bool shown_ = false;  // the thumbnail was present at the last paint
};

}  // namespace kb
