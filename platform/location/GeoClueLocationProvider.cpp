#include "platform/location/GeoClueLocationProvider.h"

#include "platform/BundleInfo.h"
#include "platform/PlatformLog.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace kb {

namespace {
constexpr const char* kManagerPath = "/org/freedesktop/GeoClue2/Manager";
constexpr const char* kManagerInterface = "org.freedesktop.GeoClue2.Manager";
constexpr const char* kClientInterface = "org.freedesktop.GeoClue2.Client";
constexpr const char* kLocationInterface = "org.freedesktop.GeoClue2.Location";
constexpr const char* kProperties = "org.freedesktop.DBus.Properties";

// Calls a method and hands the reply to `done` on this thread, within `timeoutMs`.
template <class Done>
void call(QDBusConnection& bus, QObject* context, const QDBusMessage& message, int timeoutMs, Done done) {
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(message, timeoutMs), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [watcher, done](QDBusPendingCallWatcher*) {
        watcher->deleteLater();
        done(watcher->reply());
    });
}

QDBusMessage clientPropertyCall(const QString& path, const char* name, const QVariant& value) {
    QDBusMessage m = QDBusMessage::createMethodCall(GeoClueLocationProvider::kService, path, kProperties, "Set");
    m << QString::fromLatin1(kClientInterface) << QString::fromLatin1(name) << QVariant::fromValue(QDBusVariant(value));
    return m;
}
}  // namespace

GeoClueLocationProvider::GeoClueLocationProvider(QDBusConnection bus, QString desktopId, Timeouts timeouts,
                                                 QObject* parent)
    : LocationProvider(parent), bus_(std::move(bus)), desktopId_(std::move(desktopId)), timeouts_(timeouts) {
    fixTimer_.setSingleShot(true);
    connect(&fixTimer_, &QTimer::timeout, this, [this] {
        if (!wantFix_) return;
        wantFix_ = false;
        stopClient();
        emit failed();
    });
}

GeoClueLocationProvider::~GeoClueLocationProvider() { stopClient(); }

std::shared_ptr<LocationProvider> GeoClueLocationProvider::create() {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        qCInfo(lcDBus, "Location unavailable: no system bus");
        return std::make_shared<NullLocationProvider>();
    }
    return std::make_shared<GeoClueLocationProvider>(bus, BundleInfo::main().identifier, Timeouts{});
}

void GeoClueLocationProvider::settle(Authorization result) {
    asking_ = false;
    authorization_ = result;
    emit authorizationChanged();
}

void GeoClueLocationProvider::requestAuthorization() {
    if (asking_ || authorization_ != Authorization::NotDetermined) return;
    asking_ = true;
    if (!bus_.isConnected()) {
        QTimer::singleShot(0, this, [this] { settle(Authorization::Restricted); });
        return;
    }
    const QDBusMessage getClient =
        QDBusMessage::createMethodCall(kService, kManagerPath, kManagerInterface, "GetClient");
    call(bus_, this, getClient, timeouts_.callMs, [this](const QDBusMessage& reply) {
        // No GeoClue on this computer (or it does not answer): location is not available at all.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            logOnce(lcDBus(), QtInfoMsg, QStringLiteral("Location unavailable: GeoClue does not answer (") +
                                             reply.errorName() + u')');
            return settle(Authorization::Restricted);
        }
        clientPath_ = qvariant_cast<QDBusObjectPath>(reply.arguments().constFirst()).path();
        if (clientPath_.isEmpty()) return settle(Authorization::Restricted);
        bus_.connect(kService, clientPath_, kClientInterface, "LocationUpdated", this,
                     SLOT(onLocationUpdated(QDBusObjectPath, QDBusObjectPath)));
        // GeoClue wants the client's identity and accuracy before Start(); the calls are ordered
        // on the connection, so Start() sees both.
        bus_.asyncCall(clientPropertyCall(clientPath_, "DesktopId", desktopId_), timeouts_.callMs);
        bus_.asyncCall(clientPropertyCall(clientPath_, "RequestedAccuracyLevel", QVariant::fromValue(kAccuracyCity)),
                       timeouts_.callMs);
        const QDBusMessage start = QDBusMessage::createMethodCall(kService, clientPath_, kClientInterface, "Start");
        call(bus_, this, start, timeouts_.startMs, [this](const QDBusMessage& reply) {
            if (reply.type() == QDBusMessage::ReplyMessage) {
                active_ = true;
                return settle(Authorization::Authorized);
            }
            const QString error = reply.errorName();
            settle(error == QLatin1String("org.freedesktop.DBus.Error.AccessDenied") ? Authorization::Denied
                                                                                       : Authorization::Restricted);
        });
    });
}

void GeoClueLocationProvider::requestLocation() {
    if (authorization_ != Authorization::Authorized) {
        QTimer::singleShot(0, this, [this] { emit failed(); });
        return;
    }
    wantFix_ = true;
    fixTimer_.start(timeouts_.fixMs);
    if (fix_) {
        // A position arrived since the client started (right after authorization): use it.
        QTimer::singleShot(0, this, [this] {
            if (!wantFix_ || !fix_) return;
            wantFix_ = false;
            fixTimer_.stop();
            const GeoCoordinate at = *fix_;
            stopClient();
            emit located({at});
        });
        return;
    }
    if (!active_) startClient();
}

void GeoClueLocationProvider::startClient() {
    active_ = true;
    const QDBusMessage start = QDBusMessage::createMethodCall(kService, clientPath_, kClientInterface, "Start");
    call(bus_, this, start, timeouts_.startMs, [this](const QDBusMessage& reply) {
        if (reply.type() == QDBusMessage::ReplyMessage || !wantFix_) return;
        active_ = false;
        wantFix_ = false;
        fixTimer_.stop();
        emit failed();
    });
}

void GeoClueLocationProvider::stopClient() {
    fix_.reset();
    if (!active_ || clientPath_.isEmpty()) return;
    active_ = false;
    // One fix per request keeps the position sources off in between.
    bus_.asyncCall(QDBusMessage::createMethodCall(kService, clientPath_, kClientInterface, "Stop"), timeouts_.callMs);
}

void GeoClueLocationProvider::onLocationUpdated(const QDBusObjectPath&, const QDBusObjectPath& newPath) {
    QDBusMessage getAll = QDBusMessage::createMethodCall(kService, newPath.path(), kProperties, "GetAll");
    getAll << QString::fromLatin1(kLocationInterface);
    call(bus_, this, getAll, timeouts_.callMs, [this](const QDBusMessage& reply) {
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return;
        const QVariantMap props = qdbus_cast<QVariantMap>(reply.arguments().constFirst());
        const QVariant lat = props.value("Latitude"), lon = props.value("Longitude");
        if (lat.typeId() != QMetaType::Double || lon.typeId() != QMetaType::Double) return;
        const GeoCoordinate at{lat.toDouble(), lon.toDouble()};
        if (!std::isfinite(at.latitude) || !std::isfinite(at.longitude)) return;
        if (!wantFix_) {
            fix_ = at;
            return;
        }
        wantFix_ = false;
        fixTimer_.stop();
        stopClient();
        emit located({at});
    });
}

}  // namespace kb
