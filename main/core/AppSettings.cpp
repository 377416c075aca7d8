#include "main/core/AppSettings.h"

#include "main/core/base/Numeric.h"
#include "main/core/base/OutsideText.h"
#include "platform/UserDefaults.h"

#include <QJsonArray>
#include <QLocale>
#include <cmath>
#include <iterator>

namespace kb {

namespace {

AppSettings* g_override = nullptr;

using Key = AppSettings::Key;

// In the order of AppSettings::Key.
constexpr const char* kKeyNames[] = {
    "layer", "locked", "interval", "defaultSkin", "weatherCity", "useFahrenheit", "excludedCalendars",
    "downloadResetMinutes", "wallpaperShuffleMinutes", "showScene", "customWallpapers", "clickToOpen", "animations",
    "overlap", "followAppearance", "focusMinutes", "breakMinutes", "longBreakMinutes", "focusSound", "checkForUpdates",
    "installUpdates", "editing", "hasLaunchedBefore",
};
static_assert(std::size(kKeyNames) == static_cast<std::size_t>(Key::hasLaunchedBefore) + 1);

// A stored whole number, or nullopt when absent or not an integral number.
std::optional<int> storedInteger(const UserDefaults& d, Key key) {
    const auto v = d.doubleValue(AppSettings::keyName(key));
    if (!v || std::trunc(*v) != *v) return std::nullopt;
    return saturatingCast<int>(*v);
}

// The plain integer reading: a number truncated, anything else 0.
int plainInteger(const UserDefaults& d, Key key) {
    const auto v = d.doubleValue(AppSettings::keyName(key));
    return v ? saturatingCast<int>(*v) : 0;
}

// A list of texts; entries of another type are skipped so that one bad entry costs nothing else.
QStringList textList(const UserDefaults& d, Key key) {
    QStringList out;
    const QJsonValue v = d.value(AppSettings::keyName(key));
    if (!v.isArray()) return out;
    for (const QJsonValue& e : v.toArray())
        if (e.isString()) out << e.toString();
    return out;
}

QJsonArray toArray(const QStringList& list) {
    QJsonArray a;
    for (const QString& s : list) a.append(s);
    return a;
}

int nonNegative(int minutes) { return minutes < 0 ? 0 : minutes; }

double clampInterval(double seconds) {
    if (!(seconds > 0)) return AppSettings::defaultInterval;  // also NaN
    return clampFinite(seconds, AppSettings::minimumInterval, AppSettings::maximumInterval,
                       AppSettings::defaultInterval);
}

}  // namespace

QString AppSettings::keyName(Key key) { return QLatin1String(kKeyNames[static_cast<std::size_t>(key)]); }

AppSettings::AppSettings(UserDefaults* store, QObject* parent) : QObject(parent), store_(store) { reload(); }

AppSettings& AppSettings::shared() {
    if (g_override) return *g_override;
    static AppSettings* standard = new AppSettings();
    return *standard;
}

void AppSettings::setShared(AppSettings* settings) { g_override = settings; }

UserDefaults& AppSettings::store() const { return store_ ? *store_ : UserDefaults::shared(); }

void AppSettings::reload() {
    const UserDefaults& d = store();
    const auto text = [&d](Key key) { return d.stringValue(keyName(key)); };
    const auto flag = [&d](Key key) { return d.boolValue(keyName(key)); };
    layer_ = text(Key::layer) == QStringLiteral("floating") ? WidgetLayer::floating : WidgetLayer::desktop;
    locked_ = flag(Key::locked).value_or(false);
    interval_ = clampInterval(d.doubleValue(keyName(Key::interval)).value_or(0.0));
    defaultSkin_ = skinFromRaw(text(Key::defaultSkin).value_or(QString())).value_or(Skin::glass);
    weatherCity_ = cutText(text(Key::weatherCity).value_or(QString()), kNameMaxLength);
    useFahrenheit_ = flag(Key::useFahrenheit).value_or(QLocale::system().measurementSystem() == QLocale::ImperialUSSystem);
    excludedCalendars_ = textList(d, Key::excludedCalendars);
    downloadResetMinutes_ = nonNegative(plainInteger(d, Key::downloadResetMinutes));
    wallpaperShuffleMinutes_ = nonNegative(plainInteger(d, Key::wallpaperShuffleMinutes));
    showScene_ = flag(Key::showScene).value_or(true);
    customWallpapers_ = textList(d, Key::customWallpapers);
    clickToOpen_ = flag(Key::clickToOpen).value_or(true);
    animations_ = flag(Key::animations).value_or(true);
    overlap_ = fromRaw<OverlapBehavior>(text(Key::overlap).value_or(QString())).value_or(OverlapBehavior::fade);
    followAppearance_ = flag(Key::followAppearance).value_or(false);
    focusMinutes_ = nonNegative(storedInteger(d, Key::focusMinutes).value_or(25));
    breakMinutes_ = nonNegative(storedInteger(d, Key::breakMinutes).value_or(5));
    longBreakMinutes_ = nonNegative(storedInteger(d, Key::longBreakMinutes).value_or(15));
    focusSound_ = flag(Key::focusSound).value_or(true);
    checkForUpdates_ = flag(Key::checkForUpdates).value_or(true);
    installUpdates_ = flag(Key::installUpdates).value_or(true);
}

void AppSettings::write(Key key, const QJsonValue& value) {
    store().set(keyName(key), value);
    emit changed(key);
}

void AppSettings::setLayer(WidgetLayer value) { layer_ = value; write(Key::layer, rawValue(layer_)); }
void AppSettings::setLocked(bool value) { locked_ = value; write(Key::locked, locked_); }
void AppSettings::setInterval(double seconds) { interval_ = clampInterval(seconds); write(Key::interval, interval_); }
void AppSettings::setDefaultSkin(Skin value) { defaultSkin_ = value; write(Key::defaultSkin, rawValue(defaultSkin_)); }
void AppSettings::setWeatherCity(const QString& value) { weatherCity_ = value; write(Key::weatherCity, weatherCity_); }
void AppSettings::setUseFahrenheit(bool value) { useFahrenheit_ = value; write(Key::useFahrenheit, useFahrenheit_); }
void AppSettings::setExcludedCalendars(const QStringList& value) {
    excludedCalendars_ = value;
    write(Key::excludedCalendars, toArray(excludedCalendars_));
}
void AppSettings::setDownloadResetMinutes(int value) {
    downloadResetMinutes_ = nonNegative(value);
    write(Key::downloadResetMinutes, downloadResetMinutes_);
}
void AppSettings::setWallpaperShuffleMinutes(int value) {
    wallpaperShuffleMinutes_ = nonNegative(value);
    write(Key::wallpaperShuffleMinutes, wallpaperShuffleMinutes_);
}
void AppSettings::setShowScene(bool value) { showScene_ = value; write(Key::showScene, showScene_); }
void AppSettings::setCustomWallpapers(const QStringList& value) {
    customWallpapers_ = value;
    write(Key::customWallpapers, toArray(customWallpapers_));
}
void AppSettings::setClickToOpen(bool value) { clickToOpen_ = value; write(Key::clickToOpen, clickToOpen_); }
void AppSettings::setAnimations(bool value) { animations_ = value; write(Key::animations, animations_); }
void AppSettings::setOverlap(OverlapBehavior value) { overlap_ = value; write(Key::overlap, rawValue(overlap_)); }
void AppSettings::setFollowAppearance(bool value) { followAppearance_ = value; write(Key::followAppearance, followAppearance_); }
void AppSettings::setFocusMinutes(int value) { focusMinutes_ = nonNegative(value); write(Key::focusMinutes, focusMinutes_); }
void AppSettings::setBreakMinutes(int value) { breakMinutes_ = nonNegative(value); write(Key::breakMinutes, breakMinutes_); }
void AppSettings::setLongBreakMinutes(int value) {
    longBreakMinutes_ = nonNegative(value);
    write(Key::longBreakMinutes, longBreakMinutes_);
}
void AppSettings::setFocusSound(bool value) { focusSound_ = value; write(Key::focusSound, focusSound_); }
void AppSettings::setCheckForUpdates(bool value) { checkForUpdates_ = value; write(Key::checkForUpdates, checkForUpdates_); }
void AppSettings::setInstallUpdates(bool value) { installUpdates_ = value; write(Key::installUpdates, installUpdates_); }

void AppSettings::setEditing(bool value) {
    editing_ = value;
    emit changed(Key::editing);
}

bool AppSettings::hasLaunchedBefore() const { return store().boolValue(keyName(Key::hasLaunchedBefore)).value_or(false); }
void AppSettings::setHasLaunchedBefore(bool value) { store().set(keyName(Key::hasLaunchedBefore), value); }

bool AppSettings::launchRecordUnreadable() const {
    const QJsonValue flag = store().value(keyName(Key::hasLaunchedBefore));
    return store().fileUnreadable() || (!flag.isUndefined() && !flag.isBool());
}

}  // namespace kb
