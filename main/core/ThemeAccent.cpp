#include "main/core/ThemeAccent.h"

#include "main/core/base/Color.h"
#include "platform/UserDefaults.h"

#include <map>
#include <mutex>
#include <vector>

namespace kb {

namespace {

const QString kKey = QStringLiteral("themeAccents");

// The system's one lock, around the override table. Never held while other code runs.
std::mutex g_lock;
std::optional<std::map<Skin, QColor>> g_overrides;  // loaded on first use

// The stored dictionary; anything but an object counts as empty.
QJsonObject storedTable() {
    const QJsonValue v = UserDefaults::shared().value(kKey);
    return v.isObject() ? v.toObject() : QJsonObject();
}

// Caller holds g_lock.
std::map<Skin, QColor>& table() {
    if (!g_overrides) {
        g_overrides.emplace();
        const QJsonObject stored = storedTable();
        for (auto it = stored.begin(); it != stored.end(); ++it) {
            const auto skin = skinFromRaw(it.key());
            if (!skin || !it.value().isString()) continue;
            if (const auto c = ThemeAccent::colorFromHex(it.value().toString())) (*g_overrides)[*skin] = *c;
        }
    }
    return *g_overrides;
}

// An invalid colour counts as none: faces never draw with one.
void put(std::map<Skin, QColor>& t, Skin skin, const std::optional<QColor>& color) {
    if (color && color->isValid()) t[skin] = *color;
    else t.erase(skin);
}

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

}  // namespace

ThemeAccent& ThemeAccent::shared() {
    static ThemeAccent* instance = new ThemeAccent();
    return *instance;
}

std::optional<QColor> ThemeAccent::color(Skin skin) {
    std::lock_guard guard(g_lock);
    const auto& t = table();
    const auto it = t.find(skin);
    if (it == t.end()) return std::nullopt;
    return it->second;
}

void ThemeAccent::set(const std::optional<QColor>& color, Skin skin) { store({{skin, color}}); }

void ThemeAccent::apply(const QJsonObject& hexes) {
    std::vector<std::pair<Skin, std::optional<QColor>>> changes;
    for (auto it = hexes.begin(); it != hexes.end(); ++it) {
        const auto skin = skinFromRaw(it.key());
        if (!skin || !it.value().isString()) continue;
        if (const auto c = colorFromHex(it.value().toString())) changes.emplace_back(*skin, *c);
    }
    if (!changes.empty()) store(changes);
}

void ThemeAccent::store(const std::vector<std::pair<Skin, std::optional<QColor>>>& changes) {
    {
        std::lock_guard guard(g_lock);
        for (const auto& [skin, color] : changes) put(table(), skin, color);
    }
    // Rewrite from what is stored, so entries this run could not read stay as they were.
    QJsonObject stored = storedTable();
    for (const auto& [skin, color] : changes) {
        const std::optional<QString> text = color ? hex(*color) : std::nullopt;
        if (text) stored.insert(rawValue(skin), *text);
        else stored.remove(rawValue(skin));
    }
    UserDefaults::shared().set(kKey, stored);
    ++revision_;
    emit revisionChanged(revision_);
}

QJsonObject ThemeAccent::hexOverrides() {
    std::map<Skin, QColor> copy;
    {
        std::lock_guard guard(g_lock);
        copy = table();
    }
    QJsonObject out;
    for (const auto& [skin, c] : copy)
        if (const auto text = hex(c)) out.insert(rawValue(skin), *text);
    return out;
}

std::optional<QString> ThemeAccent::hex(const QColor& color) {
    if (!color.isValid()) return std::nullopt;
    // The colour's own 16-bit sRGB components, rounded to 8 bits: the half floats of the extended
    // form would move a component that lies near a half across it (0.99 × 255 = 252.45 would read
    // 252.51). Extended-range components are clamped here, so the text always has two digits each.
    const QColor c = color.toRgb();
    return QStringLiteral("#%1%2%3")
        .arg(c.red(), 2, 16, QLatin1Char('0'))
        .arg(c.green(), 2, 16, QLatin1Char('0'))
        .arg(c.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

std::optional<QColor> ThemeAccent::colorFromHex(const QString& text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && text[begin] == QLatin1Char('#')) ++begin;
    while (end > begin && text[end - 1] == QLatin1Char('#')) --end;
    const QStringView digits = QStringView(text).mid(begin, end - begin);
    if (digits.size() != 6) return std::nullopt;
    // Read as an unsigned 32-bit number would be: an optional "+", or "-" with only zeros after it.
    qsizetype i = 0;
    bool negative = false;
    if (digits[0] == QLatin1Char('+') || digits[0] == QLatin1Char('-')) {
        negative = digits[0] == QLatin1Char('-');
        i = 1;
    }
    quint32 v = 0;
    for (; i < digits.size(); ++i) {
        const int d = hexDigit(digits[i]);
        if (d < 0) return std::nullopt;
        v = v * 16 + static_cast<quint32>(d);
    }
    if (negative && v != 0) return std::nullopt;
    return srgb(((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0);
}

void ThemeAccent::withPreview(const std::optional<QColor>& color, Skin skin, const std::function<void()>& body) {
    std::optional<QColor> previous;
    {
        std::lock_guard guard(g_lock);
        auto& t = table();
        if (const auto it = t.find(skin); it != t.end()) previous = it->second;
        put(t, skin, color);
    }
    // Put back however the body ends, so the temporary colour never outlives it.
    struct Restore {
        Skin skin;
        std::optional<QColor> previous;
        ~Restore() {
            std::lock_guard guard(g_lock);
            put(table(), skin, previous);
        }
    } restore{skin, previous};
    body();
}

void ThemeAccent::reload() {
    std::lock_guard guard(g_lock);
    g_overrides.reset();
}

}  // namespace kb
