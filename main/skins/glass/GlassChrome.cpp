#include "main/skins/glass/GlassChrome.h"

#include "main/core/Color.h"
#include "main/core/Numeric.h"
#include "main/faces/SharedWidgets.h"
#include "main/services/EventsService.h"
#include "main/services/NowPlayingService.h"
#include "main/services/SystemMonitor.h"
#include "main/services/WeatherService.h"
#include "main/skins/glass/GlassFaces.h"
#include "platform/view/Effects.h"
#include "platform/view/Squircle.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <functional>

namespace kb::GlassSkin {

using namespace view;

// MARK: Backdrop

std::optional<Backdrop> Backdrop::desktop(const QString& path, QSizeF screenSize, double pixelRatio,
                                          QPointF windowOrigin) {
    const double ratio = std::isfinite(pixelRatio) && pixelRatio > 0 ? pixelRatio : 1.0;
    const QSize pixels(saturatingRound<int>(screenSize.width() * ratio), saturatingRound<int>(screenSize.height() * ratio));
    if (pixels.isEmpty() || pixels.width() > 16384 || pixels.height() > 16384) return std::nullopt;
    const QFileInfo info(path);
    const QString key = path + QLatin1Char('|') + QString::number(info.lastModified().toMSecsSinceEpoch()) +
                        QLatin1Char('|') + QString::number(pixels.width()) + QLatin1Char('x') + QString::number(pixels.height()) +
                        QLatin1Char('@') + QString::number(ratio);
    // A handful of screen-sized pictures: one per screen is the usual need.
    static std::vector<std::pair<QString, QImage>> recent;
    QImage screen;
    for (const auto& [k, image] : recent)
        if (k == key) screen = image;
    if (screen.isNull()) {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        const QImage source = reader.read();
        if (source.isNull()) return std::nullopt;
        screen = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        screen.fill(Qt::black);
        {
            // Cover the screen, centred, cropping the overflow equally on both sides.
            const double scale = std::max(double(pixels.width()) / source.width(), double(pixels.height()) / source.height());
            const QSizeF drawn(source.width() * scale, source.height() * scale);
            QPainter p(&screen);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(QRectF(QPointF((pixels.width() - drawn.width()) / 2, (pixels.height() - drawn.height()) / 2), drawn), source);
        }
        // Set before it is shared: setting it on a copy would detach a whole screen's picture at
        // every call, and give the crops below a new cache key each time.
        screen.setDevicePixelRatio(ratio);
        recent.emplace_back(key, screen);
        if (recent.size() > 4) recent.erase(recent.begin());
    }
    return Backdrop{screen, windowOrigin};
}

// MARK: Pane

QColor Pane::pictureFill() { return srgb(0.16, 0.16, 0.22, 0.62); }
QColor Pane::frostTint() { return srgb(0.16, 0.16, 0.22, 0.38); }

namespace {

Shape paneShape() { return Shape::roundedRect(corner, true); }

// The backdrop under the painted rectangle, blurred, clipped to the pane. The device transform
// tells where the pane lands on the surface; the backdrop's origin places the surface on the
// picture. Crops are kept by what they show, so a still widget blurs once.
View frostedCrop(const Backdrop& backdrop) {
    return canvas([backdrop](QPainter& p, QSizeF size) {
        const QImage& picture = backdrop.picture;
        if (picture.isNull() || size.isEmpty()) return;
        const QRectF local(QPointF(0, 0), size);
        const QRectF device = p.deviceTransform().mapRect(local);
        const double deviceRatio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
        const double pictureRatio = picture.devicePixelRatio();
        const QRectF points(device.topLeft() / deviceRatio + backdrop.origin, device.size() / deviceRatio);
        const QRectF source(points.topLeft() * pictureRatio, points.size() * pictureRatio);
        const QSize out(std::max(1, int(std::ceil(device.width()))), std::max(1, int(std::ceil(device.height()))));
        const double sigma = Pane::frostBlur * pictureRatio;
        size_t key = std::hash<qint64>{}(picture.cacheKey());
        for (double v : {source.x(), source.y(), source.width(), source.height(), sigma})
            key = key * 1000003u ^ std::hash<double>{}(v);
        QImage crop;
        if (const auto found = Effects::cachedImage(key, out)) {
            crop = *found;
        } else {
            crop = Effects::blurredCrop(picture, source, out, sigma);
            if (crop.isNull()) return;
            // Cut to the pane's shape once, here, rather than clipping every frame.
            QPainter mask(&crop);
            mask.setRenderHint(QPainter::Antialiasing);
            mask.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            mask.scale(out.width() / size.width(), out.height() / size.height());
            mask.fillPath(squirclePath(local, corner), Qt::black);
            mask.end();
            Effects::storeImage(key, crop);
        }
        if (p.deviceTransform().type() <= QTransform::TxScale) {
            // Pixel for pixel in device space: a plain blit (a scaled draw would take Qt's
            // threaded smooth-scaling path every frame).
            p.save();
            p.setWorldTransform(QTransform::fromScale(1 / deviceRatio, 1 / deviceRatio));
            p.drawImage(QPoint(qRound(device.x()), qRound(device.y())), crop);
            p.restore();
        } else {
            p.drawImage(local, crop);
        }
    });
}

}  // namespace

View Pane::body() const {
    const Shape s = paneShape();
    const View gloss = shape(s).fill(LinearGradient{.stops = {{0, grey(1, 0.16)}, {1, grey(1, 0.06)}},
                                                     .start = UnitPoint::top,
                                                     .end = UnitPoint::bottom});
    const View shade = shape(s).fill(grey(0, 0.14));
    const View rim = shape(s).strokeBorder(
        LinearGradient{.stops = {{0, grey(1, 0.6)}, {0.35, grey(1, 0.1)}, {0.65, grey(1, 0.05)}, {1, grey(1, 0.28)}},
                       .start = UnitPoint::topLeading,
                       .end = UnitPoint::bottomTrailing},
        StrokeStyle{.lineWidth = 1.2});
    View pane;
    if (isPicture || !backdrop) {
        pane = zstack({shape(s).fill(pictureFill()).id(QStringLiteral("glass.pane.body")), gloss, shade, rim})
                   .shadow(grey(0, 0.22), 14, 0, 6);
    } else {
        // The crop is opaque: the shadow is cast by a solid shape under it, and the crop itself is
        // painted outside any offscreen layer, so it finds its true place on the surface.
        pane = zstack({shape(s).fill(grey(0, 1)).shadow(grey(0, 0.22), 14, 0, 6),
                       frostedCrop(*backdrop).id(QStringLiteral("glass.pane.frost")),
                       shape(s).fill(frostTint()).id(QStringLiteral("glass.pane.body")), gloss, shade, rim});
    }
    return pane.id(QStringLiteral("glass.pane")).padding(margin);
}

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
    const int h = t.hour(), m = t.minute(), s = t.second();
    return {.hour = ((h % 12) + m / 60.0) * 30, .minute = (m + s / 60.0) * 6, .second = s * 6.0};
}

View Face::body() const {
    const QTime time = date.toLocalTime().time();
    const bool day = isDay(time.hour());
    const QColor dial = day ? QColor(Qt::white) : grey(0.09);
    const QColor ink = day ? QColor(Qt::black) : QColor(Qt::white);
    const Angles a = angles(time);
    return canvas([dial, ink, a](QPainter& p, QSizeF size) {
               p.save();
               p.setRenderHint(QPainter::Antialiasing);
               p.setPen(Qt::NoPen);
               p.translate(size.width() / 2, size.height() / 2);
               p.setBrush(dial);
               p.drawEllipse(QPointF(0, 0), 32, 32);
               for (int i = 0; i < 12; ++i) {
                   const bool major = i % 3 == 0;
                   const double w = major ? 2 : 1.2, h = major ? 6 : 4;
                   p.save();
                   p.rotate(i * 30);
                   p.setBrush(kb::withOpacity(ink, major ? 0.9 : 0.4));
                   p.drawRect(QRectF(-w / 2, -27 - h / 2, w, h));
                   p.restore();
               }
               // A hand reaches `length` above the centre and 4 below it.
               auto hand = [&p](double width, double length, double angle, const QColor& c) {
                   p.save();
                   p.rotate(angle);
                   p.setBrush(c);
                   p.drawPath(squirclePath(QRectF(-width / 2, -length, width, length + 4), width / 2));
                   p.restore();
               };
               hand(3.2, 15, a.hour, ink);
               hand(2.4, 23, a.minute, ink);
               hand(1, 25, a.second, orange);
               p.setBrush(orange);
               p.drawEllipse(QPointF(0, 0), 2.5, 2.5);
               p.setBrush(dial);
               p.drawEllipse(QPointF(0, 0), 1, 1);
               p.restore();
           })
        .frame(size, size)
        .id(QStringLiteral("glass.dial"));
}

// MARK: Zones

QDateTime shifted(const QDateTime& date, const QTimeZone& zone) {
    const int delta = zone.offsetFromUtc(date) - QTimeZone::systemTimeZone().offsetFromUtc(date);
    return date.addSecs(delta);
}

QString cityName(const QString& identifier) {
    const QStringList parts = identifier.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString name = parts.isEmpty() ? identifier : parts.last();
    return name.replace(QLatin1Char('_'), QLatin1Char(' '));
}

QString cityName(const QTimeZone& zone) { return cityName(QString::fromUtf8(zone.id())); }

// MARK: Dispatch

namespace {

template <typename Service>
Service* resolve(Service* given) {
    return given ? given : &Service::shared();
}

bool ownKind(WidgetKind kind) { return kind != WidgetKind::photo && !SharedWidgets::isShared(kind); }

}  // namespace

View view(WidgetKind kind, const FaceEnvironment& env, SharedWidgets::State* shared, PhotoFace* photo) {
    View face;
    switch (kind) {
    case WidgetKind::clock: face = Clock{env.widgetConfig}.body(); break;
    case WidgetKind::calendar: face = CalendarView{}.body(); break;
    case WidgetKind::cpu: face = CPU{resolve(env.monitor)}.body(); break;
    case WidgetKind::memory: face = Memory{resolve(env.monitor)}.body(); break;
    case WidgetKind::disk: face = Disk{resolve(env.monitor)}.body(); break;
    case WidgetKind::battery: face = Battery{resolve(env.monitor)}.body(); break;
    case WidgetKind::network: face = Network{resolve(env.monitor)}.body(); break;
    case WidgetKind::downloads: face = Downloads{resolve(env.monitor)}.body(); break;
    case WidgetKind::processes: face = Processes{resolve(env.monitor)}.body(); break;
    case WidgetKind::weather: face = Weather{resolve(env.weather)}.body(); break;
    case WidgetKind::events: face = Events{resolve(env.events)}.body(); break;
    case WidgetKind::nowPlaying: face = Player{resolve(env.nowPlaying)}.body(); break;
    case WidgetKind::photo:
        face = photo ? photo->view(style(Skin::glass), env, 0) : PhotoFace::still(style(Skin::glass), env, 0);
        break;
    default: face = SharedWidgets::view(kind, Skin::glass, env, shared); break;
    }
    if (face.isEmpty()) return face;
    return zstack({face}).foreground(ink);
}


}  // namespace kb::GlassSkin
