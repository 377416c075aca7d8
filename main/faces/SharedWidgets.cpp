#include "main/faces/SharedWidgets.h"

#include "main/faces/ActivityFace.h"
#include "main/faces/CountdownFace.h"
#include "main/faces/DevicesFace.h"
#include "main/faces/FocusFace.h"
#include "main/faces/RemindersFace.h"
#include "main/faces/SkyFace.h"
#include "main/services/ActivityTracker.h"
#include "main/services/DevicesService.h"
#include "main/services/FocusTimer.h"
#include "main/services/RemindersService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "platform/Clock.h"

#include <QObject>

namespace kb::SharedWidgets {

using namespace view;

bool isShared(WidgetKind kind) {
    switch (kind) {
    case WidgetKind::focus: case WidgetKind::reminders: case WidgetKind::countdown: case WidgetKind::sky:
    case WidgetKind::activity: case WidgetKind::quote: case WidgetKind::devices:
        return true;
    default:
        return false;
    }
}

View view(WidgetKind kind, const SkinStyle& s, DialFlavor dial, const FaceEnvironment& environment, State* state) {
    const QDateTime now = Clock::shared().now();
    switch (kind) {
    case WidgetKind::focus: return FocusFace::view(s, dial, FocusTimer::shared(), environment.isSnapshot);
    case WidgetKind::reminders:
        return RemindersFace::view(s, RemindersService::shared(), now, state ? &state->reminders : nullptr);
    case WidgetKind::countdown: return CountdownFace::view(s, environment.widgetConfig, now);
    case WidgetKind::sky: {
        const auto& snapshot = WeatherService::shared().snapshot();
        return SkyFace::view(s, snapshot ? &*snapshot : nullptr);
    }
    case WidgetKind::activity: return ActivityFace::view(s, ActivityTracker::shared(), now);
    case WidgetKind::quote: return QuoteFace::view(s, environment.widgetConfig, state ? state->quote : nullptr);
    case WidgetKind::devices:
        return DevicesFace::view(s, DevicesService::shared().devices(), SystemMonitor::shared().battery());
    default: return {};
    }
}

void appeared(WidgetKind kind) {
    switch (kind) {
    case WidgetKind::reminders: RemindersService::shared().start(); break;
    case WidgetKind::sky: WeatherService::shared().start(); break;
    case WidgetKind::activity: ActivityTracker::shared().start(); break;
    case WidgetKind::devices: DevicesService::shared().start(); break;
    default: break;
    }
}

std::vector<QMetaObject::Connection> observe(WidgetKind kind, QObject* context, std::function<void()> redraw) {
    std::vector<QMetaObject::Connection> out;
    switch (kind) {
    case WidgetKind::focus:
        out.push_back(QObject::connect(&FocusTimer::shared(), &FocusTimer::changed, context, redraw));
        break;
    case WidgetKind::reminders: {
        auto& r = RemindersService::shared();
        out.push_back(QObject::connect(&r, &RemindersService::remindersChanged, context, redraw));
        out.push_back(QObject::connect(&r, &RemindersService::statusChanged, context, redraw));
        out.push_back(QObject::connect(&r, &RemindersService::completingChanged, context, redraw));
        break;
    }
    case WidgetKind::sky:
        out.push_back(QObject::connect(&WeatherService::shared(), &WeatherService::changed, context, redraw));
        break;
    case WidgetKind::activity:
        out.push_back(QObject::connect(&ActivityTracker::shared(), &ActivityTracker::changed, context, redraw));
        break;
    case WidgetKind::devices:
        out.push_back(QObject::connect(&DevicesService::shared(), &DevicesService::devicesChanged, context, redraw));
        out.push_back(QObject::connect(&SystemMonitor::shared(), &SystemMonitor::changed, context, redraw));
        break;
    default: break;
    }
    return out;
}

}  // namespace kb::SharedWidgets
