#include "main/themes/SavedTheme.h"

#include "main/core/JsonText.h"
#include "main/core/base/Numeric.h"
#include "main/core/base/OutsideText.h"
#include "platform/Clock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <array>
#include <cmath>

namespace kb {

namespace {

// Dates further out than this are read as this far out: a saved desktop is not lost over an
// absurd creation date.
constexpr double kDateLimit = 1e11;

QByteArray widgetText(const SavedWidget& w) {
    const auto config = w.config.encoded();
    if (!config) return {};
    return "{\"config\":" + *config + ",\"fx\":" + JsonText::number(w.fx) + ",\"fy\":" + JsonText::number(w.fy) + '}';
}

std::optional<SavedWidget> widgetFromJson(const QJsonValue& value) {
    if (!value.isObject()) return std::nullopt;
    const QJsonObject o = value.toObject();
    const QJsonValue fx = o.value("fx"), fy = o.value("fy");
    if (!fx.isDouble() || !fy.isDouble()) return std::nullopt;
    const QJsonValue configValue = o.value("config");
    if (!configValue.isObject()) return std::nullopt;
    auto config = WidgetConfig::fromJson(configValue);
    if (!config) return std::nullopt;
    return SavedWidget{std::move(*config), fx.toDouble(), fy.toDouble()};
}

}  // namespace

SavedTheme SavedTheme::make(QString name, std::optional<Skin> wallpaper, std::vector<SavedWidget> widgets) {
    return SavedTheme{QUuid::createUuid(), std::move(name), Clock::shared().now().toUTC(), wallpaper,
                      std::move(widgets)};
}

Skin SavedTheme::dominantSkin() const {
    std::array<int, allSkins.size()> counts{};
    for (const SavedWidget& w : widgets) ++counts[static_cast<size_t>(w.config.skin)];
    size_t best = static_cast<size_t>(Skin::glass);
    int bestCount = 0;
    for (size_t i = 0; i < counts.size(); ++i)
        if (counts[i] > bestCount) {
            best = i;
            bestCount = counts[i];
        }
    return allSkins[best];
}

QByteArray SavedTheme::encoded() const {
    using namespace JsonText;
    QByteArray out = "{\"id\":" + string(uuidText(id)) + ",\"name\":" + string(name) +
                     ",\"created\":" + number(referenceSeconds(created));
    if (wallpaper) out += ",\"wallpaper\":" + string(rawValue(*wallpaper));
    out += ",\"widgets\":[";
    bool first = true;
    for (const SavedWidget& w : widgets) {
        const QByteArray text = widgetText(w);
        if (text.isEmpty()) continue;
        if (!first) out += ',';
        out += text;
        first = false;
    }
    out += "]}";
    return out;
}

QJsonObject SavedTheme::toJsonObject() const { return QJsonDocument::fromJson(encoded()).object(); }

std::optional<SavedTheme> SavedTheme::fromJson(const QJsonValue& value) {
    if (!value.isObject()) return std::nullopt;
    const QJsonObject o = value.toObject();

    const QJsonValue idValue = o.value("id");
    const auto id = idValue.isString() ? parseUuidText(idValue.toString()) : std::nullopt;
    if (!id) return std::nullopt;
    const QJsonValue nameValue = o.value("name");
    if (!nameValue.isString()) return std::nullopt;
    const QJsonValue createdValue = o.value("created");
    if (!createdValue.isDouble()) return std::nullopt;
    const auto created = dateFromReferenceSeconds(clampFinite(createdValue.toDouble(), -kDateLimit, kDateLimit, 0));
    if (!created) return std::nullopt;

    std::optional<Skin> wallpaper;
    const QJsonValue wallpaperValue = o.value("wallpaper");
    if (!wallpaperValue.isUndefined() && !wallpaperValue.isNull()) {
        if (!wallpaperValue.isString()) return std::nullopt;
        wallpaper = skinFromRaw(wallpaperValue.toString());
        if (!wallpaper) return std::nullopt;
    }

    const QJsonValue widgetsValue = o.value("widgets");
    if (!widgetsValue.isArray()) return std::nullopt;
    const QJsonArray array = widgetsValue.toArray();
    std::vector<SavedWidget> widgets;
    widgets.reserve(static_cast<size_t>(array.size()));
    for (const QJsonValue& element : array) {
        auto w = widgetFromJson(element);
        if (!w) return std::nullopt;
        widgets.push_back(std::move(*w));
    }
    return SavedTheme{*id, cutText(nameValue.toString(), kNameMaxLength), *created, wallpaper, std::move(widgets)};
}

QByteArray encodeSavedThemes(const std::vector<SavedTheme>& themes) {
    QByteArray out = "[";
    for (size_t i = 0; i < themes.size(); ++i) {
        if (i) out += ',';
        out += themes[i].encoded();
    }
    out += ']';
    return out;
}

SavedThemeList decodeSavedThemes(const QByteArray& json) {
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    if (err.error != QJsonParseError::NoError || !doc.isArray()) return {{}, false};
    SavedThemeList out;
    for (const QJsonValue& element : doc.array()) {
        if (auto theme = SavedTheme::fromJson(element)) out.themes.push_back(std::move(*theme));
        else out.complete = false;
    }
    return out;
}

}  // namespace kb
