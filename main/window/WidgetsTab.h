#pragma once
// The Widgets tab: the header, a row of skin chips (the skin's wallpaper under its wordmark), the
// category chips (wrapped onto more rows where the tab is narrow), and a wrapping flow of tiles, one per kind of the chosen category, each drawn
// in the chosen skin. A tile adds its widget through its hover button "To Desktop" or by being
// dragged out of the window (WidgetDrag.h). The two choices start at the default skin and "All"
// each time the tab is made; nothing of the tab is stored.
#include "main/faces/FaceEnvironment.h"
#include "main/core/Skin.h"
#include "main/core/WidgetKinds.h"
#include "main/settings/Controls.h"
#include "platform/view/ViewHost.h"

#include <QPoint>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class QHBoxLayout;

namespace kb {

class FlowLayout;
class PreviewServices;

enum class WidgetCategory { all, time, system, network, weather, events, focus, music, photo };
inline constexpr std::array<WidgetCategory, 9> allWidgetCategories = {
    WidgetCategory::all,    WidgetCategory::time,  WidgetCategory::system, WidgetCategory::network, WidgetCategory::weather,
    WidgetCategory::events, WidgetCategory::focus, WidgetCategory::music,  WidgetCategory::photo};

QString rawValue(WidgetCategory category);
std::optional<WidgetCategory> widgetCategoryFromRaw(const QString& text);
QString title(WidgetCategory category);       // the tooltip: "Clock & calendar"
QString shortTitle(WidgetCategory category);  // the chip: "Time"
QString symbol(WidgetCategory category);
std::vector<WidgetKind> kinds(WidgetCategory category);

// A tile's size for a kind in a skin: `unit` wide for a small kind, two units and the flow's
// spacing for a medium one; the face is scaled by `scale` to the tile's width.
struct TileSize {
    QSizeF size;
    double scale = 1;
};
TileSize tileSize(Skin skin, WidgetKind kind, double unit = 150);

// A skin's chip on the Widgets tab: its wallpaper darkened under its wordmark, outlined in the
// accent while selected; the skin's tagline as tooltip.
class WordmarkChip : public ViewControl {
    Q_OBJECT
public:
    WordmarkChip(Skin skin, std::function<bool()> selected, std::function<void()> action, double width = 96,
                 QWidget* parent = nullptr);
    Skin skin() const { return skin_; }
    view::View look() const override;
    // Its fixed size, without drawing (which would start the wallpaper's thumbnail).
    QSize sizeHint() const override { return size(); }

protected:
    void activate() override;

private:
    Skin skin_;
    std::function<bool()> selected_;
    std::function<void()> action_;
    double width_;
};

// One kind in one skin on the skin's wallpaper, the face scaled to the tile and still. Hovering
// shows the badge "<skin> · <kind>" and the button "To Desktop"; pressing and moving starts the
// drag onto the desktop. In a picture of the window the tile takes no hover and starts no drag.
class WidgetTile : public view::ViewHost {
    Q_OBJECT
public:
    WidgetTile(WidgetKind kind, Skin skin, double unit, FaceEnvironment faces = {}, QWidget* parent = nullptr);
    WidgetKind kind() const { return kind_; }
    Skin skin() const { return skin_; }
    // Redraws the tile in another skin (its size follows the skin's size class).
    void setSkin(Skin skin);
    bool hovering() const { return hovering_; }
    void setHovering(bool on);
    Button* toDesktop() const { return toDesktop_; }
    // The badge's text: "Glass · Clock".
    static QString badgeText(Skin skin, WidgetKind kind);

protected:
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    view::View content() const;
    void startDrag(QPoint pressedAt);
    WidgetKind kind_;
    Skin skin_;
    double unit_;
    FaceEnvironment faces_;
    bool hovering_ = false;
    std::optional<QPoint> press_;  // where the press that may begin a drag happened
    Button* toDesktop_ = nullptr;
};

class WidgetsTab : public QWidget {
    Q_OBJECT
public:
    static constexpr double unit = 150;

    // `faces`: the services the tiles' faces read; without any, the tab keeps its own set filled
    // with sample data, so every face shows content rather than waiting for a source.
    explicit WidgetsTab(QWidget* parent = nullptr, FaceEnvironment faces = {});
    ~WidgetsTab() override;

    Skin skin() const { return skin_; }
    WidgetCategory category() const { return category_; }
    void setSkin(Skin skin);
    void setCategory(WidgetCategory category);
    const std::vector<WordmarkChip*>& skinChips() const { return skinChips_; }
    const std::vector<FilterChip*>& categoryChips() const { return categoryChips_; }
    const std::vector<WidgetTile*>& tiles() const { return tiles_; }

private:
    void rebuildTiles();
    std::unique_ptr<PreviewServices> samples_;
    FaceEnvironment faces_;
    Skin skin_;
    WidgetCategory category_ = WidgetCategory::all;
    std::vector<WordmarkChip*> skinChips_;
    std::vector<FilterChip*> categoryChips_;
    std::vector<WidgetTile*> tiles_;
    QWidget* flowBox_ = nullptr;
    FlowLayout* flow_ = nullptr;
};

}  // namespace kb
