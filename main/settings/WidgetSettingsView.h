#pragma once
// The panel in which the user changes one desktop widget: its skin, size, accent, the options of
// its kind (world clock, countdown, quote or words, photos), background, border, pin, opacity and
// removal. Every control shows a field of the widget's configuration and writes every change at
// once through the widget's controller; there is nothing to confirm. Whenever the configuration
// changes, whoever changed it, the panel shows the new values, and shows or hides the sections
// whose condition changed (the accent follows the skin).
//
// It is shown as a popup beside the widget: it closes on Escape and on a click elsewhere, and it
// keeps itself within the screen it is on (on a screen too short for it, it scrolls). It stays
// open while its folder chooser is up.
#include "main/settings/WidgetSettingsTarget.h"

#include <QDateTime>
#include <QMenu>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace kb {

class WidgetController;

class WidgetSettingsView : public QWidget {
    Q_OBJECT
public:
    static constexpr int panelWidth = 280;

    explicit WidgetSettingsView(std::shared_ptr<WidgetSettingsTarget> target, QWidget* parent = nullptr);

    // The sections shown, top to bottom: "header", "skin", "size", "worldClock", "accent",
    // "countdown", "quote", "photos", "background", "border", "pin", "opacity", "remove".
    QStringList sections() const;
    // Which sections a configuration shows, in that order.
    static QStringList sectionsFor(const WidgetConfig& config);

    // Asks the user for a folder of pictures; none when cancelled. The default is the platform's
    // folder dialog.
    std::function<std::optional<QString>()> chooseFolder;
    // The present moment, for the countdown's default date and start.
    std::function<QDateTime()> now;

    // The folder chooser of the Photos section ("Choose…").
    void choosePhotoFolder();
    // The world-clock menu: "Local time", a divider, then every city.
    void fillCityMenu(QMenu& menu);

    // Texts the panel shows, for a configuration.
    static QString opacityText(double opacity);         // "73%": truncated toward zero
    static QString cityText(const WidgetConfig& config);  // the city, else "Local time"
    static QString folderText(const WidgetConfig& config);  // the folder's own name, else "No folder chosen"

    // The panel of a real widget (the widget manager's settings view).
    static QWidget* forController(WidgetController& controller);
    // Registers the panel as the shared widget manager's settings view.
    static void install();

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void rebuild();
    void refresh();
    void keepOnScreen();
    void fitHeight();
    // Shows the panel again where it is, as a window of another type.
    void standAs(Qt::WindowFlags flags);

    std::shared_ptr<WidgetSettingsTarget> target_;
    QWidget* holder_ = nullptr;
    QWidget* content_ = nullptr;
    QStringList shown_;
};

}  // namespace kb
