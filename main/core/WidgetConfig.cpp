/*
 * Reads, corrects, compares and writes the stored record of a widget. fromJson takes each key
 * through a small reader that answers absent, ok or bad, so each key can decide whether a bad
 * value drops the record or is merely forgotten, and it ends in normalized. encoded passes through
 * normalized as well, so a record changed in memory is written with the same corrections that
 * reading would apply. The remaining methods derive the size and the shown time from the fields,
 * and keep the short list of places remembered for screen configurations.
 */
#include "main/core/WidgetConfig.h"

#include "main/core/JsonText.h"
#include "main/core/StoredWidgetList.h"
#include "main/core/base/Numeric.h"
#include "main/core/base/OutsideText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <limits>

namespace kb {

namespace {

// A screen configuration names every attached display and its size: a few hundred characters.
constexpr int kScreensMaxLength = 4096;

// Unix time of 2001-01-01 00:00:00 UTC.
constexpr qint64 kReferenceEpochMs = 978307200000LL;
// Checked before the conversion to milliseconds: 1e11 s is 1e14 ms, far inside qint64, so adding
// the epoch offset cannot overflow.
constexpr double kMaxReferenceSeconds = 1e11;

// The reading of one key: absent (or null), present with a usable value, or unusable (the
// record is dropped).
template <typename T>
struct Field {
    // Starts as absent, so a reader returns {} for a missing key. Callers must test for bad and
    // absent separately: the first usually drops the record, the second keeps a default.
    enum State { absent, ok, bad } state = absent;
    // Meaningful only when the state is ok; otherwise it is a value-initialized placeholder.
    T value{};
};

template <typename T>
Field<T> bad() { return {Field<T>::bad, T{}}; }
template <typename T>
Field<T> ok(T v) { return {Field<T>::ok, std::move(v)}; }

// QJsonObject::value gives an undefined value for a missing key, so a missing key and an explicit
// null are treated alike here.
bool absentOrNull(const QJsonValue& v) { return v.isUndefined() || v.isNull(); }

// Strict about the type: 0, 1 or "true" in place of a JSON boolean is bad, not converted.
Field<bool> readBool(const QJsonValue& v) {
    if (absentOrNull(v)) return {};
    return v.isBool() ? ok(v.toBool()) : bad<bool>();
}

Field<double> readNumber(const QJsonValue& v) {
    if (absentOrNull(v)) return {};
    if (!v.isDouble()) return bad<double>();
    return ok(v.toDouble());
}

Field<QString> readText(const QJsonValue& v) {
    if (absentOrNull(v)) return {};
    return v.isString() ? ok(v.toString()) : bad<QString>();
}

// Unlike a missing point, one that is too short, holds a non-number or is not finite is bad. The
// caller decides what that means: fatal for the origin, a skipped entry for a screen place.
Field<QPointF> readPoint(const QJsonValue& v) {
    if (absentOrNull(v)) return {};
    if (!v.isArray()) return bad<QPointF>();
    const QJsonArray a = v.toArray();
    // x then y; further elements are ignored, as the record's first writers did.
    if (a.size() < 2 || !a[0].isDouble() || !a[1].isDouble()) return bad<QPointF>();
    const double x = a[0].toDouble(), y = a[1].toDouble();
    if (!std::isfinite(x) || !std::isfinite(y)) return bad<QPointF>();
    return ok(QPointF(x, y));
}

// An area of positive size, [x, y, width, height]; anything else reads as absent: the area only
// helps to lay a place out, and a record is never dropped for it.
std::optional<QRectF> readArea(const QJsonValue& v) {
    if (!v.isArray()) return std::nullopt;
    const QJsonArray a = v.toArray();
    // Exactly four numbers are required here, whereas readPoint tolerates extra elements.
    if (a.size() != 4) return std::nullopt;
    double n[4];
    for (int i = 0; i < 4; ++i) {
        if (!a[i].isDouble() || !std::isfinite(a[i].toDouble())) return std::nullopt;
        n[i] = a[i].toDouble();
    }
    // Zero width or height is refused as well, which matches usableArea, so an area read here also
    // survives normalized.
    if (!(n[2] > 0 && n[3] > 0)) return std::nullopt;
    return QRectF(n[0], n[1], n[2], n[3]);
}

// The places kept with screen configurations; an entry that cannot be read is left out, and a record
// is never dropped for them.
std::vector<ScreenPlace> readScreenPlaces(const QJsonValue& v) {
    // Keeps the stored order, which is most recent first; both the limit and the duplicate rule
    // below rely on it.
    std::vector<ScreenPlace> out;
    if (!v.isArray()) return out;
    for (const QJsonValue& e : v.toArray()) {
        // Counts accepted entries, so unreadable ones do not use up a slot: with two bad entries
        // followed by four good ones, all four good ones are kept.
        if (int(out.size()) == kMaxScreenPlaces) break;
        // An element that is not an object becomes an empty object here, and then fails the check
        // for its missing keys.
        const QJsonObject o = e.toObject();
        const QJsonValue screens = o.value("screens"), display = o.value("display");
        const auto offset = readPoint(o.value("offset"));
        const auto area = readArea(o.value("area"));
        // The offset must be ok, so an absent one also skips the entry: a place without a position
        // is of no use.
        if (!screens.isString() || !display.isString() || offset.state != Field<QPointF>::ok || !area) continue;
        if (screens.toString().size() > kScreensMaxLength || display.toString().size() > kNameMaxLength) continue;
        // For repeated screens the first entry wins, being the more recent one. This keeps at most
        // one place for each configuration, as keepScreenPlace does.
        if (std::any_of(out.begin(), out.end(), [&](const ScreenPlace& p) { return p.screens == screens.toString(); }))
            continue;
        out.push_back({screens.toString(), display.toString(), offset.value, *area});
    }
    return out;
}

// A string that names no enumerator is bad, just like a value of another type. No default is
// chosen here; callers that want one supply it for the absent state.
template <typename E>
Field<E> readCase(const QJsonValue& v) {
    if (absentOrNull(v)) return {};
    if (!v.isString()) return bad<E>();
    const auto e = fromRaw<E>(v.toString());
    return e ? ok(*e) : bad<E>();
}

double fixOpacity(double v) { return clampFinite(v, 0.0, 1.0, 1.0); }
// Presets never shrink below a tenth; a positive value smaller than that (a denormal, say) would
// make the widget vanish, so it is raised to the smallest shrink a preset can store.
constexpr double kMinimumFit = 0.1;
// Two different corrections: an unusable factor means not shrunk, while a usable but tiny one is
// raised. So 0, -1, 1.5 and NaN give 1, 0.03 gives 0.1, and 0.5 stays.
double fixFit(double v) {
    if (!(std::isfinite(v) && v > 0.0 && v <= 1.0)) return 1.0;
    return v < kMinimumFit ? kMinimumFit : v;
}
int fixInterval(int v) { return v < 0 ? 0 : v; }

bool finitePoint(const QPointF& p) { return std::isfinite(p.x()) && std::isfinite(p.y()); }

// Writes the [x,y] form that readPoint expects. It does not check for non-finite numbers; encoded
// makes sure of them beforehand.
QByteArray pointText(const QPointF& p) {
    return '[' + JsonText::number(p.x()) + ',' + JsonText::number(p.y()) + ']';
}

QByteArray areaText(const QRectF& r) {
    return '[' + JsonText::number(r.x()) + ',' + JsonText::number(r.y()) + ',' + JsonText::number(r.width()) + ',' +
           JsonText::number(r.height()) + ']';
}

// The same conditions as in readArea, applied to areas that were set in memory and not read from
// JSON.
bool usableArea(const QRectF& r) {
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height()) &&
           r.width() > 0 && r.height() > 0;
}

// Treats NaN as equal to NaN, so a record holding one still equals its own copy. Otherwise the
// comparison is exact, without a tolerance.
bool sameDouble(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }
bool samePoint(const QPointF& a, const QPointF& b) { return sameDouble(a.x(), b.x()) && sameDouble(a.y(), b.y()); }

// Tests ASCII ranges and not QChar's digit test, which would also accept digits of other scripts.
bool isHex(QChar c) {
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

}  // namespace

QString uuidText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

// Checks every character before calling QUuid::fromString, because that function also accepts
// other forms, such as text in braces.
std::optional<QUuid> parseUuidText(const QString& text) {
    // 32 hexadecimal digits and 4 dashes; the dashes stand at indexes 8, 13, 18 and 23.
    if (text.size() != 36) return std::nullopt;
    for (int i = 0; i < 36; ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !isHex(text[i])) return std::nullopt;
    }
    return QUuid::fromString(text);
}

// Goes through whole milliseconds, so the fraction survives: 2001-01-01 00:00:01.500 UTC gives
// 1.5.
double referenceSeconds(const QDateTime& date) {
    return static_cast<double>(date.toMSecsSinceEpoch() - kReferenceEpochMs) / 1000.0;
}

std::optional<QDateTime> dateFromReferenceSeconds(double seconds) {
    if (!std::isfinite(seconds) || std::fabs(seconds) > kMaxReferenceSeconds) return std::nullopt;
    // The inverse of referenceSeconds: 1.5 becomes 1500 ms, plus the offset 978307201500. Rounding
    // absorbs the small error a decimal fraction picks up as a double; truncation could lose a
    // millisecond.
    const qint64 ms = saturatingRound<qint64>(seconds * 1000.0) + kReferenceEpochMs;
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

WidgetConfig::WidgetConfig(WidgetKind kind, Skin skin, WidgetScale scale, QPointF origin)
    : id(QUuid::createUuid()), kind(kind), skin(skin), scale(scale), origin(origin) {}

// First reads the keys the constructor needs, then the options, and returns at the first value
// that must drop the record. The out-of-range numbers that get past the type checks are corrected
// by normalized at the end.
std::optional<WidgetConfig> WidgetConfig::fromJson(const QJsonValue& value) {
    if (!value.isObject()) return std::nullopt;
    const QJsonObject o = value.toObject();

    QUuid id;
    const QJsonValue idValue = o.value("id");
    if (absentOrNull(idValue)) {
        // A record stored without an id gets a new random one on each decoding, so reading the
        // same text twice gives two different ids. A malformed id is not replaced; it drops the
        // record.
        id = QUuid::createUuid();
    } else {
        const auto parsed = idValue.isString() ? parseUuidText(idValue.toString()) : std::nullopt;
        if (!parsed) return std::nullopt;
        id = *parsed;
    }

    const auto kind = readCase<WidgetKind>(o.value("kind"));
    // Compares with ok, not with bad: a record without a kind is dropped too, since no default
    // would make sense. The origin is treated the same way.
    if (kind.state != Field<WidgetKind>::ok) return std::nullopt;
    // Any failure of the skin gives glass; the record is kept.
    const QJsonValue skinValue = o.value("skin");
    const Skin skin = skinValue.isString() ? skinFromRaw(skinValue.toString()).value_or(Skin::glass) : Skin::glass;
    const auto scale = readCase<WidgetScale>(o.value("scale"));
    if (scale.state == Field<WidgetScale>::bad) return std::nullopt;
    const auto origin = readPoint(o.value("origin"));
    if (origin.state != Field<QPointF>::ok) return std::nullopt;

    WidgetConfig c(kind.value, skin, scale.state == Field<WidgetScale>::ok ? scale.value : WidgetScale::medium,
                   origin.value);
    // Replaces the random id that the constructor has just made.
    c.id = id;

    // Each remaining key in field order: a bad value drops the record, an absent one keeps the default.
    auto boolField = [&](const char* key, bool& target) {
        const auto f = readBool(o.value(QLatin1String(key)));
        if (f.state == Field<bool>::ok) target = f.value;
        // True means "go on", and covers an absent key, which leaves the target at its default.
        // The other helpers follow the same convention.
        return f.state != Field<bool>::bad;
    };
    auto textField = [&](const char* key, std::optional<QString>& target) {
        const auto f = readText(o.value(QLatin1String(key)));
        if (f.state == Field<QString>::ok) target = f.value;
        return f.state != Field<QString>::bad;
    };
    auto numberField = [&](const char* key, double& target) {
        const auto f = readNumber(o.value(QLatin1String(key)));
        if (f.state == Field<double>::ok) target = f.value;
        return f.state != Field<double>::bad;
    };
    auto dateField = [&](const char* key, std::optional<QDateTime>& target) {
        const auto f = readNumber(o.value(QLatin1String(key)));
        // A number beyond the allowed range clears the date but keeps the record; only a value
        // that is not a number drops it.
        if (f.state == Field<double>::ok) target = dateFromReferenceSeconds(f.value);
        return f.state != Field<double>::bad;
    };

    if (!boolField("pinned", c.pinned)) return std::nullopt;
    const auto backdrop = readCase<Backdrop>(o.value("backdrop"));
    if (backdrop.state == Field<Backdrop>::bad) return std::nullopt;
    if (backdrop.state == Field<Backdrop>::ok) c.backdrop = backdrop.value;
    if (!boolField("border", c.border)) return std::nullopt;
    if (!numberField("opacity", c.opacity)) return std::nullopt;
    if (!numberField("fit", c.fit)) return std::nullopt;
    if (!textField("timeZone", c.timeZone) || !textField("city", c.city) || !textField("photoFolder", c.photoFolder))
        return std::nullopt;
    // Texts are cut to what the settings fields take: a long stored text would cost every start.
    if (c.timeZone) c.timeZone = cutText(*c.timeZone, kNameMaxLength);
    if (c.city) c.city = cutText(*c.city, kNameMaxLength);
    const auto interval = readNumber(o.value("photoInterval"));
    if (interval.state == Field<double>::bad) return std::nullopt;
    if (interval.state == Field<double>::ok) {
        // JSON has a single number type, so whole numbers arrive as doubles: 10 and 10.0 pass,
        // while 10.5 drops the record.
        if (!std::isfinite(interval.value) || std::trunc(interval.value) != interval.value) return std::nullopt;
        // A whole number may still lie outside int, where a plain cast would be undefined
        // behaviour.
        c.photoInterval = saturatingCast<int>(interval.value);
    }
    if (!boolField("photoFill", c.photoFill)) return std::nullopt;
    if (!textField("countdownTitle", c.countdownTitle)) return std::nullopt;
    if (c.countdownTitle) c.countdownTitle = cutText(*c.countdownTitle, kNameMaxLength);
    if (!dateField("countdownDate", c.countdownDate) || !dateField("countdownStart", c.countdownStart))
        return std::nullopt;
    if (!boolField("quoteWords", c.quoteWords)) return std::nullopt;
    if (!textField("display", c.display)) return std::nullopt;
    const auto offset = readPoint(o.value("displayOffset"));
    // A malformed offset drops the record, while a malformed area or screen place, read next, is
    // just left out.
    if (offset.state == Field<QPointF>::bad) return std::nullopt;
    if (offset.state == Field<QPointF>::ok) c.displayOffset = offset.value;
    c.displayArea = readArea(o.value("displayArea"));
    c.screenPlaces = readScreenPlaces(o.value("screenPlaces"));
    // Only helps to show the place: a value of another type is forgotten, never the widget.
    c.grownPastEdge = o.value("grownPastEdge").toBool(false);

    return c.normalized();
}

std::optional<std::vector<WidgetConfig>> WidgetConfig::decodeList(const QByteArray& json, bool* complete) {
    std::optional<StoredWidgetList> list = StoredWidgetList::decode(json, std::numeric_limits<size_t>::max());
    // Set even when nothing could be decoded, so the caller can rely on it after a nullopt: it is
    // then false.
    if (complete) *complete = list && list->complete;
    if (!list) return std::nullopt;
    return std::move(list->opened);
}

// Works on a copy and leaves the record itself unchanged. It does not touch the origin, for which
// there is no sensible replacement; encoded refuses such a record instead. Texts are not shortened
// here either.
WidgetConfig WidgetConfig::normalized() const {
    WidgetConfig c = *this;
    c.opacity = fixOpacity(c.opacity);
    c.fit = fixFit(c.fit);
    c.photoInterval = fixInterval(c.photoInterval);
    if (c.displayOffset && !finitePoint(*c.displayOffset)) c.displayOffset.reset();
    if (c.displayArea && !usableArea(*c.displayArea)) c.displayArea.reset();
    // Must come before the cut to the limit, so that an unusable place does not push out a usable
    // one.
    std::erase_if(c.screenPlaces, [](const ScreenPlace& p) { return !finitePoint(p.offset) || !usableArea(p.area); });
    // Cuts from the end, which holds the least recent places.
    if (c.screenPlaces.size() > size_t(kMaxScreenPlaces)) c.screenPlaces.resize(size_t(kMaxScreenPlaces));
    // An invalid date has no instant that could be written; without a value, encoded leaves the
    // key out.
    if (c.countdownDate && !c.countdownDate->isValid()) c.countdownDate.reset();
    if (c.countdownStart && !c.countdownStart->isValid()) c.countdownStart.reset();
    return c;
}

std::optional<QByteArray> WidgetConfig::encoded() const {
    // Checked before anything is built, because normalized passes a non-finite origin through.
    if (!finitePoint(origin)) return std::nullopt;
    const WidgetConfig c = normalized();
    QByteArray out = "{";
    // Writes the name without escaping, so it suits only plain literal keys. The value must
    // already be JSON text.
    auto field = [&](const char* name, const QByteArray& value) {
        // The opening brace alone has size 1; anything longer means that a field precedes this one
        // and needs a comma.
        if (out.size() > 1) out += ',';
        out += '"';
        out += name;
        out += "\":";
        out += value;
    };
    using namespace JsonText;
    field("id", string(uuidText(c.id)));
    field("kind", string(rawValue(c.kind)));
    field("skin", string(rawValue(c.skin)));
    field("scale", string(rawValue(c.scale)));
    field("origin", pointText(c.origin));
    field("pinned", boolean(c.pinned));
    field("backdrop", string(rawValue(c.backdrop)));
    field("border", boolean(c.border));
    field("opacity", number(c.opacity));
    field("fit", number(c.fit));
    if (c.timeZone) field("timeZone", string(*c.timeZone));
    if (c.city) field("city", string(*c.city));
    if (c.photoFolder) field("photoFolder", string(*c.photoFolder));
    field("photoInterval", integer(c.photoInterval));
    field("photoFill", boolean(c.photoFill));
    if (c.countdownTitle) field("countdownTitle", string(*c.countdownTitle));
    if (c.countdownDate) field("countdownDate", number(referenceSeconds(*c.countdownDate)));
    if (c.countdownStart) field("countdownStart", number(referenceSeconds(*c.countdownStart)));
    field("quoteWords", boolean(c.quoteWords));
    if (c.display) field("display", string(*c.display));
    if (c.displayOffset) field("displayOffset", pointText(*c.displayOffset));
    if (c.displayArea) field("displayArea", areaText(*c.displayArea));
    // An empty list writes no key, which decodes to an empty list again.
    if (!c.screenPlaces.empty()) {
        QByteArray list = "[";
        for (const ScreenPlace& p : c.screenPlaces) {
            if (list.size() > 1) list += ',';
            list += "{\"screens\":" + string(p.screens) + ",\"display\":" + string(p.display) +
                    ",\"offset\":" + pointText(p.offset) + ",\"area\":" + areaText(p.area) + '}';
        }
        field("screenPlaces", list + ']');
    }
    // False is left out because fromJson reads a missing key as false.
    if (c.grownPastEdge) field("grownPastEdge", boolean(true));
    out += '}';
    return out;
}

QByteArray WidgetConfig::encodeList(const std::vector<WidgetConfig>& configs) {
    QByteArray out = "[";
    bool first = true;
    for (const WidgetConfig& c : configs) {
        const auto text = c.encoded();
        // A skipped record must not leave a comma behind, which is why a flag and not the index
        // decides on the separator: a list whose middle record is unwritable gives [A,C].
        if (!text) continue;
        if (!first) out += ',';
        out += *text;
        first = false;
    }
    out += ']';
    return out;
}

// Parses the encoded text again, so both forms share one set of rules for fields and corrections.
// QJsonObject sorts its keys, so the field order of the text is not kept.
QJsonObject WidgetConfig::toJsonObject() const {
    const auto text = encoded();
    if (!text) return {};
    return QJsonDocument::fromJson(*text).object();
}

double WidgetConfig::effectiveScale() const { return factor(scale) * fit; }

QSizeF WidgetConfig::size() const {
    // The medium class is a 350 by 170 face; every other class gets a 170 square.
    const double baseWidth = sizeClass(skin, kind) == SizeClass::medium ? 350.0 : 170.0;
    const double e = effectiveScale();
    // Width and height are rounded separately: at a scale of 0.75, 262.5 by 127.5 becomes 263 by
    // 128.
    return QSizeF(saturatingRound<int>(baseWidth * e), saturatingRound<int>(e * 170.0));
}

// The result is a shifted instant meant only for display, so it must not be used to measure time
// or be stored. With the computer at UTC+1 and the zone at UTC+9, 32400 - 3600 adds 28800 s, and
// 12:00 local time reads as 20:00.
QDateTime WidgetConfig::displayDate(const QDateTime& date) const {
    if (!timeZone || timeZone->isEmpty()) return date;
    const QTimeZone zone(timeZone->toUtf8());
    if (!zone.isValid()) return date;
    // Both offsets are taken at the given date, so summer time in either zone is counted as it
    // applies then.
    const int a = zone.offsetFromUtc(date);
    const int b = QTimeZone::systemTimeZone().offsetFromUtc(date);
    return date.addSecs(a - b);
}

// Written out by hand for the floating-point fields, where NaN has to equal NaN and Qt's own point
// comparison is approximate. A new field must be added here as well, or changes to it go
// unnoticed.
bool WidgetConfig::operator==(const WidgetConfig& o) const {
    auto samePointOpt = [](const std::optional<QPointF>& a, const std::optional<QPointF>& b) {
        return a.has_value() == b.has_value() && (!a || samePoint(*a, *b));
    };
    return id == o.id && kind == o.kind && skin == o.skin && scale == o.scale && samePoint(origin, o.origin) &&
           pinned == o.pinned && backdrop == o.backdrop && border == o.border && sameDouble(opacity, o.opacity) &&
           sameDouble(fit, o.fit) && timeZone == o.timeZone && city == o.city && photoFolder == o.photoFolder &&
           photoInterval == o.photoInterval && photoFill == o.photoFill && countdownTitle == o.countdownTitle &&
           countdownDate == o.countdownDate && countdownStart == o.countdownStart && quoteWords == o.quoteWords &&
           display == o.display && samePointOpt(displayOffset, o.displayOffset) && displayArea == o.displayArea &&
           screenPlaces == o.screenPlaces && grownPastEdge == o.grownPastEdge;
}

// Leaves the origin alone, so the widget keeps its global position while everything tied to
// particular screens goes.
void WidgetConfig::forgetDisplay() {
    display.reset();
    displayOffset.reset();
    displayArea.reset();
    screenPlaces.clear();
    grownPastEdge = false;
}

// The pointer leads into the record's own vector: it is invalid after keepScreenPlace or
// forgetDisplay, and must not outlive the record.
const ScreenPlace* WidgetConfig::screenPlace(const QString& screens) const {
    const auto at = std::find_if(screenPlaces.begin(), screenPlaces.end(), [&](const ScreenPlace& p) { return p.screens == screens; });
    return at == screenPlaces.end() ? nullptr : &*at;
}

// Erases first, so known screens move to the front without using a second slot: with A, B, C, D
// kept, C gives C, A, B, D, while a new E gives E, A, B, C. The argument is still read after the
// erase, so it must not refer to an element of screenPlaces, such as one found by screenPlace.
void WidgetConfig::keepScreenPlace(const ScreenPlace& place) {
    std::erase_if(screenPlaces, [&](const ScreenPlace& p) { return p.screens == place.screens; });
    screenPlaces.insert(screenPlaces.begin(), place);
    if (screenPlaces.size() > size_t(kMaxScreenPlaces)) screenPlaces.resize(size_t(kMaxScreenPlaces));
}

}  // namespace kb
