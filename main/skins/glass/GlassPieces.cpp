/*
 * Draws the small recurring pieces of the glass faces: a header row, an analogue dial and the
 * helpers that turn a time zone into a displayable time and a city name. The dial is two canvases,
 * ticks below and hands above, both drawn about their centre and both choosing day or night
 * colours from the hour shown. Another zone's time is drawn by shifting the instant first, since
 * the drawing code reads dates in the computer's zone.
 */
#include "main/skins/glass/GlassPieces.h"

#include "main/core/base/Color.h"
#include "main/core/base/Fonts.h"
#include "platform/view/Squircle.h"

#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <functional>

namespace kb::GlassSkin {

using namespace view;

// MARK: Header

View Header::body() const {
    return hstack(VAlign::center, 5, {
        view::symbol(symbol).font(Fonts::system(12, FontWeight::semibold, FontDesign::standard)).foreground(color.value_or(blue()))
            .id(QStringLiteral("glass.header.symbol")),
        text(title).font(sf(13, FontWeight::semibold)).lineLimit(1).id(QStringLiteral("glass.header.title")),
    });
}

// MARK: Dial

bool Face::isDay(int hour) { return hour >= 6 && hour <= 17; }

Face::Angles Face::angles(const QTime& t) {
    // The hour hand moves on with the minutes but not the seconds, the minute hand with the
    // seconds: 15:30:30 gives (3 + 0.5) × 30 = 105, (30 + 0.5) × 6 = 183 and 180 degrees.
    const int h = t.hour(), m = t.minute(), s = t.second();
    return {.hour = ((h % 12) + m / 60.0) * 30, .minute = (m + s / 60.0) * 6, .second = s * 6.0};
}

namespace {

// The dial's own colour and its ink: white and black by day, dark and white by night.
struct DialColours {
    QColor dial, ink;
};
DialColours dialColours(int hour) {
    const bool day = Face::isDay(hour);
    return {day ? QColor(Qt::white) : grey(0.09), day ? QColor(Qt::black) : QColor(Qt::white)};
}

// A canvas drawing about the dial's centre, antialiased, its shapes filled and not stroked.
View aboutCentre(std::function<void(QPainter&)> draw) {
    return canvas([draw = std::move(draw)](QPainter& p, QSizeF size) {
        // Pen, hint and translation end with the restore, so none of them leaks into what the
        // painter draws next.
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.translate(size.width() / 2, size.height() / 2);
        draw(p);
        p.restore();
    });
}

}  // namespace

View Face::face() const {
    const DialColours c = dialColours(date.toLocalTime().time().hour());
    return aboutCentre([c](QPainter& p) {
        p.setBrush(c.dial);
        p.drawEllipse(QPointF(0, 0), 32, 32);
        for (int i = 0; i < 12; ++i) {
            const bool major = i % 3 == 0;
            const double w = major ? 2 : 1.2, h = major ? 6 : 4;
            p.save();
            p.rotate(i * 30);
            p.setBrush(kb::withOpacity(c.ink, major ? 0.9 : 0.4));
            // Before rotation the tick stands at 12, centred 27 above the centre: a major one
            // spans radius 24 to 30, a minor one 25 to 29, both inside the disc's 32.
            p.drawRect(QRectF(-w / 2, -27 - h / 2, w, h));
            p.restore();
        }
    });
}

View Face::hands() const {
    const QTime time = date.toLocalTime().time();
    const DialColours c = dialColours(time.hour());
    const Angles a = angles(time);
    return aboutCentre([c, a](QPainter& p) {
        // A hand reaches `length` above the centre and 4 below it.
        auto hand = [&p](double width, double length, double angle, const QColor& colour) {
            p.save();
            p.rotate(angle);
            p.setBrush(colour);
            p.drawPath(squirclePath(QRectF(-width / 2, -length, width, length + 4), width / 2));
            p.restore();
        };
        hand(3.2, 15, a.hour, c.ink);
        hand(2.4, 23, a.minute, c.ink);
        hand(1, 25, a.second, orange);
        p.setBrush(orange);
        p.drawEllipse(QPointF(0, 0), 2.5, 2.5);
        p.setBrush(c.dial);
        p.drawEllipse(QPointF(0, 0), 1, 1);
    });
}

View Face::body() const { return zstack({face(), hands()}).frame(size, size).id(QStringLiteral("glass.dial")); }

View Face::live(const QTimeZone& zone) {
    // The face changes from day to night on a whole hour; only the hands step every second, over
    // a face drawn once.
    return zstack({
               timeline(Schedule::everyMinute(), [zone](const QDateTime& d) { return Face{shifted(d, zone)}.face(); }),
               timeline(Schedule::periodic(1), [zone](const QDateTime& d) { return Face{shifted(d, zone)}.hands(); }),
           })
        .frame(size, size)
        .id(QStringLiteral("glass.dial"));
}

// MARK: Zones

QDateTime shifted(const QDateTime& date, const QTimeZone& zone) {
    // Both offsets are taken at `date`, so summer time counts for each: a zone at +9 h seen from
    // +1 h adds 28800 seconds. The result is a different instant, meant only for reading as local
    // time.
    const int delta = zone.offsetFromUtc(date) - QTimeZone::systemTimeZone().offsetFromUtc(date);
    return date.addSecs(delta);
}

QString cityName(const QString& identifier) {
    const QStringList parts = identifier.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // An identifier without parts is kept as it is; "America/New_York" yields "New York".
    QString name = parts.isEmpty() ? identifier : parts.last();
    return name.replace(QLatin1Char('_'), QLatin1Char(' '));
}

QString cityName(const QTimeZone& zone) { return cityName(QString::fromUtf8(zone.id())); }

}  // namespace kb::GlassSkin
