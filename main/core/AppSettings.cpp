#include "main/core/AppSettings.h"

#include "main/core/base/Numeric.h"
#include "main/core/base/OutsideText.h"
#include "platform/UserDefaults.h"

#include <QJsonArray>
#include <QLocale>
#include <cmath>

namespace kb {

namespace {

AppSettings* g_override = nullptr;

// A stored whole number, or nullopt when absent or not an integral number.
std::optional<int> storedInteger(const UserDefaults& d, const QString& key) {
    const auto v = d.doubleValue(key);
    if (!v || std::trunc(*v) != *v) return std::nullopt;
    return saturatingCast<int>(*v);
}

// The plain integer reading: a number truncated, anything else 0.
int plainInteger(const UserDefaults& d, const QString& key) {
    const auto v = d.doubleValue(key);
    return v ? saturatingCast<int>(*v) : 0;
}

// A list of texts; entries of another type are skipped so that one bad entry costs nothing else.
QStringList textList(const UserDefaults& d, const QString& key) {
    QStringList out;
    const QJsonValue v = d.value(key);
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
    layer_ = d.stringValue("layer") == QStringLiteral("floating") ? WidgetLayer::floating : WidgetLayer::desktop;
    locked_ = d.boolValue("locked").value_or(false);
    interval_ = clampInterval(d.doubleValue("interval").value_or(0.0));
    defaultSkin_ = skinFromRaw(d.stringValue("defaultSkin").value_or(QString())).value_or(Skin::glass);
    weatherCity_ = cutText(d.stringValue("weatherCity").value_or(QString()), kNameMaxLength);
    useFahrenheit_ = d.boolValue("useFahrenheit")
                         .value_or(QLocale::system().measurementSystem() == QLocale::ImperialUSSystem);
    excludedCalendars_ = textList(d, "excludedCalendars");
    downloadResetMinutes_ = nonNegative(plainInteger(d, "downloadResetMinutes"));
    wallpaperShuffleMinutes_ = nonNegative(plainInteger(d, "wallpaperShuffleMinutes"));
    showScene_ = d.boolValue("showScene").value_or(true);
    customWallpapers_ = textList(d, "customWallpapers");
    clickToOpen_ = d.boolValue("clickToOpen").value_or(true);
    animations_ = d.boolValue("animations").value_or(true);
    overlap_ = fromRaw<OverlapBehavior>(d.stringValue("overlap").value_or(QString())).value_or(OverlapBehavior::fade);
    followAppearance_ = d.boolValue("followAppearance").value_or(false);
    focusMinutes_ = nonNegative(storedInteger(d, "focusMinutes").value_or(25));
    breakMinutes_ = nonNegative(storedInteger(d, "breakMinutes").value_or(5));
    longBreakMinutes_ = nonNegative(storedInteger(d, "longBreakMinutes").value_or(15));
    focusSound_ = d.boolValue("focusSound").value_or(true);
    checkForUpdates_ = d.boolValue("checkForUpdates").value_or(true);
    installUpdates_ = d.boolValue("installUpdates").value_or(true);
}

void AppSettings::write(const char* key, const QJsonValue& value) {
    const QString k = QLatin1String(key);
    store().set(k, value);
    emit changed(k);
}

void AppSettings::setLayer(WidgetLayer value) { layer_ = value; write("layer", rawValue(layer_)); }
void AppSettings::setLocked(bool value) { locked_ = value; write("locked", locked_); }
void AppSettings::setInterval(double seconds) { interval_ = clampInterval(seconds); write("interval", interval_); }
void AppSettings::setDefaultSkin(Skin value) { defaultSkin_ = value; write("defaultSkin", rawValue(defaultSkin_)); }
void AppSettings::setWeatherCity(const QString& value) { weatherCity_ = value; write("weatherCity", weatherCity_); }
void AppSettings::setUseFahrenheit(bool value) { useFahrenheit_ = value; write("useFahrenheit", useFahrenheit_); }
void AppSettings::setExcludedCalendars(const QStringList& value) {
    excludedCalendars_ = value;
    write("excludedCalendars", toArray(excludedCalendars_));
}
void AppSettings::setDownloadResetMinutes(int value) {
    downloadResetMinutes_ = nonNegative(value);
    write("downloadResetMinutes", downloadResetMinutes_);
}
void AppSettings::setWallpaperShuffleMinutes(int value) {
    wallpaperShuffleMinutes_ = nonNegative(value);
    write("wallpaperShuffleMinutes", wallpaperShuffleMinutes_);
}
void AppSettings::setShowScene(bool value) { showScene_ = value; write("showScene", showScene_); }
void AppSettings::setCustomWallpapers(const QStringList& value) {
    customWallpapers_ = value;
    write("customWallpapers", toArray(customWallpapers_));
}
void AppSettings::setClickToOpen(bool value) { clickToOpen_ = value; write("clickToOpen", clickToOpen_); }
void AppSettings::setAnimations(bool value) { animations_ = value; write("animations", animations_); }
void AppSettings::setOverlap(OverlapBehavior value) { overlap_ = value; write("overlap", rawValue(overlap_)); }
void AppSettings::setFollowAppearance(bool value) { followAppearance_ = value; write("followAppearance", followAppearance_); }
void AppSettings::setFocusMinutes(int value) { focusMinutes_ = nonNegative(value); write("focusMinutes", focusMinutes_); }
void AppSettings::setBreakMinutes(int value) { breakMinutes_ = nonNegative(value); write("breakMinutes", breakMinutes_); }
void AppSettings::setLongBreakMinutes(int value) {
    longBreakMinutes_ = nonNegative(value);
    write("longBreakMinutes", longBreakMinutes_);
}
void AppSettings::setFocusSound(bool value) { focusSound_ = value; write("focusSound", focusSound_); }
void AppSettings::setCheckForUpdates(bool value) { checkForUpdates_ = value; write("checkForUpdates", checkForUpdates_); }
void AppSettings::setInstallUpdates(bool value) { installUpdates_ = value; write("installUpdates", installUpdates_); }

void AppSettings::setEditing(bool value) {
    editing_ = value;
    emit changed(QStringLiteral("editing"));
}

bool AppSettings::hasLaunchedBefore() const { return store().boolValue("hasLaunchedBefore").value_or(false); }
void AppSettings::setHasLaunchedBefore(bool value) { store().set("hasLaunchedBefore", value); }

bool AppSettings::launchRecordUnreadable() const {
    const QJsonValue flag = store().value("hasLaunchedBefore");
    return store().fileUnreadable() || (!flag.isUndefined() && !flag.isBool());
}

}  // namespace kb
