#pragma once
// What the per-widget panel changes: one widget's configuration, through the widget's controller,
// which applies every change to the widget on the desktop at once and saves the widget list. The
// panel sees the controller through this small interface, so tests drive it with a fake.
#include "main/core/WidgetConfig.h"

#include <QObject>
#include <QPointer>
#include <functional>

namespace kb {

class WidgetController;

class WidgetSettingsTarget : public QObject {
    Q_OBJECT
public:
    virtual const WidgetConfig& config() const = 0;
    // Both keep the widget's top-left corner where it is.
    virtual void setSkin(Skin skin) = 0;
    virtual void setScale(WidgetScale scale) = 0;
    // One change of the configuration: applied, re-levelled and saved.
    virtual void update(const std::function<void(WidgetConfig&)>& change) = 0;
    // Removes the widget at once (its panel closes with it).
    virtual void remove() = 0;

signals:
    // The configuration changed, whoever changed it.
    void configChanged();
};

// The real widget behind the interface. Once the widget is gone every call does nothing and the
// last configuration stays readable.
class ControllerSettingsTarget : public WidgetSettingsTarget {
    Q_OBJECT
public:
    explicit ControllerSettingsTarget(WidgetController& controller);
    const WidgetConfig& config() const override;
    void setSkin(Skin skin) override;
    void setScale(WidgetScale scale) override;
    void update(const std::function<void(WidgetConfig&)>& change) override;
    void remove() override;

private:
    QPointer<WidgetController> controller_;
    WidgetConfig last_;
};

}  // namespace kb
