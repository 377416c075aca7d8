#pragma once
// The persisted record of one desktop widget: kind, skin, size, place and the options of its
// settings panel. A plain value. Its JSON form is one object with the field names as keys; the
// widget list "widgets.v2" is a compact JSON array of such objects in list order.
//
// Decoding is lenient, field by field: a bad `kind`, `scale`, `origin`, `id` or an option of the
// wrong JSON type drops the record; a bad `skin` gives glass; an absent (or null) key takes its
// default. Numbers that would harm the model never reach it: `fit` outside (0, 1] reads as 1,
// `opacity` is clamped to [0, 1], a negative `photoInterval` reads as 0.
//
// Coordinates: `origin` is the lower-left corner of the face in global screen coordinates with
// y pointing up, in points. Dates are written as seconds since 2001-01-01 00:00:00 UTC.
#include "main/core/Skin.h"
#include "main/core/WidgetKinds.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace kb {

// The most widgets one desktop holds: a theme file carries at most this many, and no more widget
// windows than this open from the stored list.
inline constexpr int kMaxDesktopWidgets = 200;

// A place the user gave a widget on a screen that could not show every widget at its own place:
// kept with the screens attached then (their displays and sizes), for those screens alone.
struct ScreenPlace {
    QString screens;  // the screens it was made with (WidgetPlacement::configuration)
    QString display;  // the display it shows on with them
    QPointF offset;   // its origin minus that display's frame origin
    QRectF area;      // that display's visible frame, less its frame origin

    bool operator==(const ScreenPlace& other) const = default;
};
// How many screen configurations a widget remembers a place for: the most recent.
inline constexpr int kMaxScreenPlaces = 4;

struct WidgetConfig {
    QUuid id;
    WidgetKind kind;
    Skin skin;
    WidgetScale scale;
    QPointF origin;
    bool pinned = false;
    Backdrop backdrop = Backdrop::none;
    bool border = false;
    double opacity = 1.0;  // of the face and its chrome; 1 = opaque
    double fit = 1.0;      // shrink factor of a preset laid into a smaller screen; 1 = not shrunk
    std::optional<QString> timeZone;  // time-zone identifier of a clock showing another place
    std::optional<QString> city;      // the place name shown with that clock
    std::optional<QString> photoFolder;
    int photoInterval = 10;  // minutes between pictures
    bool photoFill = true;
    std::optional<QString> countdownTitle;
    std::optional<QDateTime> countdownDate;   // UTC
    std::optional<QDateTime> countdownStart;  // UTC; when the countdown date was last chosen
    bool quoteWords = false;
    std::optional<QString> display;           // DisplayID text of the widget's screen
    std::optional<QPointF> displayOffset;     // origin minus that screen's frame origin
    // That screen's visible frame, less its frame origin, when the place was chosen: what the place
    // was made for. A record without it (older ones) reads as made for the screen as it is.
    std::optional<QRectF> displayArea;
    // Places for particular screen configurations, most recent first, at most kMaxScreenPlaces:
    // where those screens show the widget instead of its place above.
    std::vector<ScreenPlace> screenPlaces;
    // A size change grew the body past the edge of the screen its place was made for, the top-left
    // corner kept: it shows whole there, moved the least, while it does not fit. The place stays
    // the user's, so a smaller size comes back to it. (A body the user leaves partly off a screen
    // stays so.)
    bool grownPastEdge = false;

    // A new record with a fresh random id and the defaults for every other field.
    WidgetConfig(WidgetKind kind, Skin skin, WidgetScale scale, QPointF origin);

    // One record from its JSON form; nullopt when the record is dropped.
    static std::optional<WidgetConfig> fromJson(const QJsonValue& value);
    // The records of every element of a JSON array that decode, in order; nullopt when the bytes
    // are not JSON or not an array. `complete` (when given) tells whether every element decoded.
    static std::optional<std::vector<WidgetConfig>> decodeList(const QByteArray& json, bool* complete = nullptr);

    // The compact JSON object text, keys in field order, absent options left out; nullopt when the
    // record cannot be written (a non-finite origin). Other out-of-range numbers are written
    // corrected, as decoding would read them.
    std::optional<QByteArray> encoded() const;
    // The compact JSON array of every record that can be written, in list order: one bad record
    // never keeps the others from being saved.
    static QByteArray encodeList(const std::vector<WidgetConfig>& configs);
    // The same object as a QJsonObject, for documents that embed the record (saved desktops,
    // theme files). Empty when the record cannot be written.
    QJsonObject toJsonObject() const;

    // The record with out-of-range numbers corrected as decoding would read them.
    WidgetConfig normalized() const;
    // Forgets the display the place was remembered on, the places kept with other screens and what
    // a size change left past an edge: a desktop applied elsewhere, a file.
    void forgetDisplay();
    // The place kept with the screens `screens`, if any.
    const ScreenPlace* screenPlace(const QString& screens) const;
    // Keeps `place` with its screens, first, in place of what was kept with them before.
    void keepScreenPlace(const ScreenPlace& place);

    // scale factor × fit: the body draws the face at its base size scaled by this.
    double effectiveScale() const;
    // The widget's size in whole points: the skin's base size for the kind × effectiveScale,
    // rounded half away from zero.
    QSizeF size() const;

    // The instant that, shown in the computer's own time zone, reads as the wall-clock time of
    // `timeZone` at `date`; `date` itself when there is no time zone or the database lacks it.
    QDateTime displayDate(const QDateTime& date) const;

    bool operator==(const WidgetConfig& other) const;
};

// The canonical identifier text: upper-case hexadecimal in groups 8-4-4-4-12, no braces.
QString uuidText(const QUuid& id);
// Parses that form (either letter case); nullopt for anything else.
std::optional<QUuid> parseUuidText(const QString& text);

// Seconds since 2001-01-01 00:00:00 UTC, the date form of stored records.
double referenceSeconds(const QDateTime& date);
// The date of such a number; nullopt when it lies outside any sane range (±10^11 s, over three
// thousand years).
std::optional<QDateTime> dateFromReferenceSeconds(double seconds);

}  // namespace kb
