/*
 * Drives an update from feed to restart as a chain of callbacks, with `phase_` serving as both the
 * shown state and the lock that keeps checks and installs apart. check() stores the decoded feed
 * in `latest_`; available() derives from it whether there is something to install; fetch()
 * downloads into a scratch folder and verifies on a worker; install() then switches versions and
 * relaunches. dryRun() shares check() and fetch() but stops before the switch. Outside effects
 * such as timers, settings and process starts go through `env_`, which processEnvironment() fills
 * for the real application.
 */
#include "main/update/Updater.h"

#include "main/core/AppSettings.h"
#include "platform/net/HttpClient.h"
#include "platform/update/BundleManifest.h"
#include "platform/update/SafeArchive.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <QtConcurrent>
#include <charconv>
#include <cstdio>
#include <unicode/locid.h>
#include <unicode/reldatefmt.h>
#include <unistd.h>
#include <variant>

namespace kb {

namespace {
const QString kNotSecure = QStringLiteral("The update isn't served securely.");
const QString kDownloadFailed = QStringLiteral("The download failed.");
const QString kChecksum = QStringLiteral("The download didn't match its checksum, so it wasn't installed.");
const QString kUnverified = QStringLiteral("The update couldn't be unpacked or verified.");
const QString kNotExpected = QStringLiteral("The download isn't the expected version of Kestrelboard.");
const QString kInstallFailed = QStringLiteral("The update couldn't be installed.");
const QString kCheckFailed = QStringLiteral("Couldn't check for updates. Are you online?");
// Bounds both the feed's response and the read of the unpacked Info.json: 64 * 1024 = 65536 bytes.
constexpr qint64 kMaxFeedBytes = 64 * 1024;
constexpr const char* kInfoInBundle = "share/kestrelboard/resources/Info.json";

// A strict signed 64-bit decimal, or 0.
qint64 versionPart(const QString& piece) {
    const std::string s = piece.toStdString();
    const char* first = s.data();
    const char* last = s.data() + s.size();
    // One sign at most. from_chars reads a leading '-' (so the most negative value still fits)
    // but not a '+'.
    if (first != last && *first == '+') ++first;
    // The sign is skipped for the digit check but left in place for from_chars. "-5" checks "5"
    // and parses as -5, while "+-5" has used up its one sign, so its '-' counts as a non-digit and
    // the result is 0.
    const char* digits = first != last && *first == '-' && s.front() != '+' ? first + 1 : first;
    if (digits == last) return 0;
    for (const char* c = digits; c != last; ++c)
        if (*c < '0' || *c > '9') return 0;
    qint64 value = 0;
    const auto r = std::from_chars(first, last, value);
    // A number beyond 64 bits makes from_chars report an error, so it counts as 0 rather than as a
    // clamped maximum.
    return r.ec == std::errc{} && r.ptr == last ? value : 0;
}

// Empty pieces are dropped, not counted as 0: "1..2" gives {1, 2}, the same as "1.2". An empty
// text gives an empty list, which isNewer() pads with zeros.
QList<qint64> versionParts(const QString& text) {
    QList<qint64> parts;
    for (const QString& piece : text.split('.', Qt::SkipEmptyParts)) parts << versionPart(piece);
    return parts;
}

// Marks a text as fit to show the user as it stands. install() replaces the text of a failure
// without this mark by a general sentence, while dryRun() prints either kind.
Updater::Failure own(const QString& text) { return {true, text}; }

// Hashing, unpacking and the identity and signature checks, on a worker.
std::variant<QString, Updater::Failure> verifyDownload(const QString& archive, const QString& folder,
                                                       const Updater::Release& release, const BundleInfo& running) {
    // The digest comes before unpacking, so an archive that differs from what the feed announced
    // is never extracted.
    const std::optional<QString> digest = BundleManifest::fileSha256(archive);
    if (!digest) return Updater::Failure{false, "Couldn't read the download " + archive + "."};
    // The feed may write its digest in capitals; only that side is lowered before the comparison.
    if (*digest != release.sha256.toLower()) return own(kChecksum);

    QString why;
    if (!SafeArchive::extract(archive, folder, {}, &why)) return own(kUnverified);

    // Exactly one bundle at the top level.
    const QStringList top = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // Top-level entries without the suffix are passed over, so a text file beside the bundle does
    // no harm, but two bundles or none end the update. Hidden entries are listed too and count if
    // they carry the suffix.
    const QStringList bundles = top.filter(QRegularExpression(QStringLiteral("\\.app$")));
    if (bundles.size() != 1) return own(kNotExpected);
    const QString bundle = folder + '/' + bundles.first();
    // isDir() follows links, so a link to a folder would pass it; the second test keeps the checks
    // below on files that were unpacked here.
    if (!QFileInfo(bundle).isDir() || QFileInfo(bundle).isSymLink()) return own(kNotExpected);

    QFile infoFile(bundle + '/' + kInfoInBundle);
    if (QFileInfo(infoFile.fileName()).isSymLink() || !infoFile.open(QIODevice::ReadOnly)) return own(kNotExpected);
    const QJsonDocument info = QJsonDocument::fromJson(infoFile.read(kMaxFeedBytes));
    if (!info.isObject()) return own(kNotExpected);
    const QJsonValue identifier = info.object().value(QLatin1String("CFBundleIdentifier"));
    const QJsonValue version = info.object().value(QLatin1String("CFBundleShortVersionString"));
    if (!identifier.isString() || identifier.toString() != running.identifier) return own(kNotExpected);
    // Compared as text, stricter than isNewer(): a feed that says "1.2" does not accept a bundle
    // that says "1.2.0", although the two rank as equal.
    if (!version.isString() || version.toString() != release.version) return own(kNotExpected);

    // The keys and the identifier come from the running version, not from the download, so a
    // bundle cannot vouch for itself with keys it brought along.
    if (!BundleManifest::verify(bundle, running.updatePublicKeys, running.identifier, release.version))
        return own(kUnverified);
    return bundle;
}
}  // namespace

// Checks form only. A relative URL or one with another scheme can decode here and is refused later
// by fetch(); whether the version is newer, and usable as a folder name, is decided by available()
// and replaceRunningApp().
std::optional<Updater::Release> Updater::Release::decode(const QByteArray& json) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    const QJsonObject o = doc.object();
    const QJsonValue version = o.value(QLatin1String("version"));
    if (!version.isString()) return std::nullopt;
    const QJsonValue url = o.value(QLatin1String("url"));
    if (!url.isString()) return std::nullopt;
    const QUrl address(url.toString(), QUrl::StrictMode);
    if (url.toString().isEmpty() || !address.isValid()) return std::nullopt;
    const QJsonValue sha = o.value(QLatin1String("sha256"));
    if (!sha.isString()) return std::nullopt;
    return Release{version.toString(), address, sha.toString()};
}

// The first differing part decides, as a number: "1.10" beats "1.9" because 10 > 9. The shorter
// list is padded with zeros, so "1.2" and "1.2.0" are equal and neither is newer.
bool Updater::isNewer(const QString& candidate, const QString& current) {
    const QList<qint64> a = versionParts(candidate);
    const QList<qint64> b = versionParts(current);
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const qint64 x = i < a.size() ? a[i] : 0;
        const qint64 y = i < b.size() ? b[i] : 0;
        if (x != y) return x > y;
    }
    return false;
}

std::optional<QUrl> Updater::feedAddress(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    // A feed that could be rewritten on the way is no feed at all.
    if (text.isEmpty() || !url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return std::nullopt;
    return url;
}

// Picks the largest unit that fits into the distance, with a year taken as 365 days and a month as
// 30. The table must stay in descending order, since the first match wins.
QString Updater::relativeTime(const QDateTime& then, const QDateTime& now) {
    const qint64 seconds = then.secsTo(now);
    struct Unit {
        qint64 seconds;
        URelativeDateTimeUnit unit;
    };
    static constexpr Unit units[] = {{365 * 86400, UDAT_REL_UNIT_YEAR}, {30 * 86400, UDAT_REL_UNIT_MONTH},
                                     {7 * 86400, UDAT_REL_UNIT_WEEK},   {86400, UDAT_REL_UNIT_DAY},
                                     {3600, UDAT_REL_UNIT_HOUR},        {60, UDAT_REL_UNIT_MINUTE},
                                     {1, UDAT_REL_UNIT_SECOND}};
    // Stays in force when no unit matches, that is, for a distance of 0 seconds.
    Unit chosen = units[6];
    for (const Unit& u : units)
        if (std::abs(seconds) >= u.seconds) {
            chosen = u;
            break;
        }
    UErrorCode status = U_ZERO_ERROR;
    icu::RelativeDateTimeFormatter formatter(icu::Locale::getDefault(), nullptr, UDAT_STYLE_LONG,
                                             UDISPCTX_CAPITALIZATION_NONE, status);
    icu::UnicodeString text;
    // The whole-number division comes before the conversion, so the count is cut, not rounded: 90
    // minutes are 5400 s, 5400 / 3600 = 1 hour. The sign is turned because ICU takes negative
    // offsets as past, while `seconds` is positive for a past time.
    formatter.format(-double(seconds / chosen.seconds), chosen.unit, text, status);
    if (U_FAILURE(status)) return {};
    // Both sides hold UTF-16, so the units are copied as they are; the QString has its own copy by
    // the time `text` goes.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// `feed_` is computed from `env_`, which works because the class declares `env_` first; members
// are initialised in declaration order.
Updater::Updater(Environment env, QObject* parent)
    : QObject(parent),
      env_(std::move(env)),
      feed_(feedAddress(env_.info.updateFeedUrl)),
      feedClient_(new NetworkHttpClient(env_.feedTimeoutMs, kMaxFeedBytes, this)),
      network_(new QNetworkAccessManager(this)) {
    // The network objects go while the application still exists. The shared updater is a child of
    // the application object, and went only after it: the clean-up of a connection the download
    // left open then asked for the vanished application, and Qt said so on standard error.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            delete feedClient_;
            // Cleared as well as deleted, because check() and fetch() test these pointers and may
            // still be called while the application quits.
            feedClient_ = nullptr;
            delete network_;
            network_ = nullptr;
        });
}

Updater::~Updater() = default;

Updater::Environment Updater::processEnvironment() {
    Environment env;
    env.info = BundleInfo::main();
    const QString binaries = QCoreApplication::applicationDirPath();
    env.bundle = QDir::cleanPath(binaries + "/..");
    env.layout = InstallLayout::locate(env.bundle);
    env.buildTree = InstallLayout::isBuildTree(binaries);
    env.tempDir = QDir::tempPath();
    env.now = [] { return QDateTime::currentDateTime(); };
    // The timer belongs to the application, not to an updater, so whatever the action captures has
    // to live as long as the timer can fire. A single-shot timer deletes itself after its action;
    // a repeating one stays.
    env.arm = [](int ms, bool repeating, std::function<void()> action) {
        auto* timer = new QTimer(qApp);
        timer->setSingleShot(!repeating);
        QObject::connect(timer, &QTimer::timeout, qApp, [timer, repeating, action] {
            action();
            if (!repeating) timer->deleteLater();
        });
        timer->start(ms);
    };
    // These read the settings at each call, so a changed preference counts from the next scheduled
    // check without a restart.
    env.checkForUpdates = [] { return AppSettings::shared().checkForUpdates(); };
    env.installUpdates = [] { return AppSettings::shared().installUpdates(); };
    env.editing = [] { return AppSettings::shared().editing(); };
    env.mainWindowVisible = [] { return false; };  // no main window yet
    env.writable = [](const QString& folder) { return ::access(QFile::encodeName(folder).constData(), W_OK) == 0; };
    env.startDetached = [](const QString& program, const QStringList& args) {
        return QProcess::startDetached(program, args);
    };
    env.quit = [] { QCoreApplication::quit(); };
    env.pid = QCoreApplication::applicationPid();
    return env;
}

Updater& Updater::shared() {
    // Must first be reached once the application object exists, since that object becomes the
    // parent and so the owner. A plain pointer leaves the deletion to that parent alone.
    static Updater* updater = new Updater(processEnvironment(), qApp);
    return *updater;
}

// Worked out from `latest_` at each call, so a release found earlier stays available after a later
// check fails.
std::optional<Updater::Release> Updater::available() const {
    if (latest_ && isNewer(latest_->version, currentVersion())) return latest_;
    return std::nullopt;
}

// The gate for check() and install(): each returns early while this is true. It needs no lock
// because phases change on the main thread only.
bool Updater::isBusy() const {
    return phase_.kind == PhaseKind::checking || phase_.kind == PhaseKind::downloading ||
           phase_.kind == PhaseKind::installing;
}

std::optional<QString> Updater::offReason() const {
    if (env_.buildTree) return QStringLiteral("Updates are off while Kestrelboard runs from its build folder.");
    return std::nullopt;
}

QString Updater::status() const {
    const QString version = available() ? available()->version : QString();
    switch (phase_.kind) {
    case PhaseKind::idle:
        if (isEnabled() && offReason()) return *offReason();
        return QStringLiteral("Checks the website for new versions");
    case PhaseKind::checking: return QStringLiteral("Checking\u2026");
    case PhaseKind::upToDate:
        if (!lastChecked_) return QStringLiteral("Up to date");
        // The age is worded at the moment of the call, and passing time emits no changed(), so a
        // displayed text grows stale until status() is asked again.
        return QStringLiteral("Up to date \u00B7 checked ") + relativeTime(*lastChecked_, env_.now());
    case PhaseKind::available: return "Version " + version + " is available";
    case PhaseKind::downloading: return "Downloading version " + version + "\u2026";
    case PhaseKind::installing: return QStringLiteral("Installing\u2026");
    case PhaseKind::failed: return phase_.message;
    }
    return {};
}

void Updater::setPhase(Phase phase) {
    // Stored before the signal, so a slot that reads phase() or status() sees the new state.
    phase_ = std::move(phase);
    emit changed();
}

void Updater::start() {
    UpdateScratch::removeLeftovers(env_.tempDir);
    if (!feed_ || offReason()) return;
    // This version has started, so the one it replaced can go.
    if (env_.layout) env_.layout->removeOtherVersions();
    // First check after 30 s; the repeating timer below first fires after 12 hours (43200000 ms),
    // so without this one a short session would never check.
    env_.arm(30000, false, [this] { checkInBackground(); });
    env_.arm(43200000, true, [this] { checkInBackground(); });
}

void Updater::checkInBackground() {
    if (!env_.checkForUpdates()) return;
    check([this] {
        // Read at this later moment: an update found by an earlier check still counts.
        if (available() && env_.installUpdates() && !env_.editing() && !env_.mainWindowVisible()) install();
    });
}

void Updater::check(std::function<void()> done) {
    if (!feed_ || isBusy() || !feedClient_) {
        // A dropped check still reports back, and does so before check() returns; callers must
        // cope with `done` running at once.
        if (done) done();
        return;
    }
    setPhase({PhaseKind::checking, {}});
    feedClient_->get(*feed_, this, [this, done](const HttpResult& result) {
        const std::optional<Release> release =
            result.answered && result.status == 200 ? Release::decode(result.body) : std::nullopt;
        // On failure `latest_` and `lastChecked_` keep their earlier values. On success they are
        // set before setPhase(), because available() and the slots of changed() read them.
        if (release) {
            latest_ = release;
            lastChecked_ = env_.now();
            setPhase({available() ? PhaseKind::available : PhaseKind::upToDate, {}});
        } else {
            setPhase({PhaseKind::failed, kCheckFailed});
        }
        UpdateScratch::removeLeftovers(env_.tempDir);
        // Runs last, when the phase is no longer `checking`; otherwise an install() started from
        // here would be stopped by isBusy().
        if (done) done();
    });
}

void Updater::fetch(const Release& release, std::function<void(const Fetched&)> ok,
                    std::function<void(const Failure&)> failed) {
    // Early failures go through the event loop, so the caller gets control back before `failed`
    // runs, just as with a real download.
    auto fail = [this, failed](const Failure& f) { QTimer::singleShot(0, this, [failed, f] { failed(f); }); };
    if (release.url.scheme() != QLatin1String("https")) return fail(own(kNotSecure));
    if (!network_) return fail(own(kDownloadFailed));  // the application is quitting
    QString why;
    // Shared because the callbacks below each hold a copy: the folder has to outlast the download,
    // the worker's job and then the receiver of Fetched.
    const std::shared_ptr<UpdateScratch> scratch = UpdateScratch::create(env_.tempDir, &why);
    if (!scratch) return fail({false, why});
    const BundleInfo running = env_.info;
    download(*network_, release.url, scratch->download(), env_.download, this,
             [this, release, scratch, running, ok, failed](const DownloadResult& result) {
                 if (result.outcome != DownloadResult::Outcome::ok) {
                     scratch->remove();
                     switch (result.outcome) {
                     case DownloadResult::Outcome::insecure: return failed(own(kNotSecure));
                     case DownloadResult::Outcome::badStatus:
                     case DownloadResult::Outcome::tooLarge: return failed(own(kDownloadFailed));
                     default: return failed({false, result.error});
                     }
                 }
                 auto* watcher = new QFutureWatcher<std::variant<QString, Failure>>(this);
                 // Connected before setFuture(), so a job that ends quickly cannot finish
                 // unnoticed.
                 connect(watcher, &QFutureWatcherBase::finished, this, [watcher, ok, failed, scratch] {
                     watcher->deleteLater();
                     const auto outcome = watcher->result();
                     // On success the scratch folder is handed over rather than removed; the
                     // receiver decides how long the unpacked bundle is kept.
                     if (const auto* bundle = std::get_if<QString>(&outcome)) return ok(Fetched{*bundle, scratch});
                     scratch->remove();
                     failed(std::get<Failure>(outcome));
                 });
                 // The job gets copies of everything it needs and touches no member, which keeps
                 // the updater's state on the main thread.
                 watcher->setFuture(QtConcurrent::run([archive = scratch->download(), folder = scratch->folder(), release, running] {
                     return verifyDownload(archive, folder, release, running);
                 }));
             });
}

void Updater::install() {
    const std::optional<Release> release = available();
    if (!release || isBusy() || offReason()) return;
    setPhase({PhaseKind::downloading, {}});
    fetch(
        *release,
        [this, release](const Fetched& fetched) {
            setPhase({PhaseKind::installing, {}});
            std::optional<Failure> failure = replaceRunningApp(fetched, *release);
            // Removed whether or not the switch worked, and before relaunch(), which ends the
            // application. After a successful relaunch the phase stays `installing`, so nothing
            // else starts while the application quits.
            fetched.scratch->remove();
            if (!failure) failure = relaunch();
            if (failure) setPhase({PhaseKind::failed, failure->own ? failure->text : kInstallFailed});
        },
        [this](const Failure& failure) { setPhase({PhaseKind::failed, failure.own ? failure.text : kInstallFailed}); });
}

std::optional<Updater::Failure> Updater::replaceRunningApp(const Fetched& fetched, const Release& release) {
    const QString folder = env_.layout ? env_.layout->root : QFileInfo(env_.bundle).absolutePath();
    if (!env_.layout || !env_.writable(folder))
        return own("Kestrelboard can't write to " + folder + ". Download the new version from the website instead.");
    // Never step back, whatever a feed says; and the version names a folder, so it must be a plain name.
    static const QRegularExpression plainName(QStringLiteral("^[0-9A-Za-z][0-9A-Za-z.+_-]*$"));
    // The pattern admits "2.1+b3" but not "../x": the first character must be a letter or digit,
    // and a slash is not allowed anywhere.
    if (!isNewer(release.version, currentVersion()) || !plainName.match(release.version).hasMatch())
        return own(kNotExpected);
    const BundleInfo running = env_.info;
    QString error;
    bool copyRejected = false;
    const bool done = env_.layout->install(
        fetched.bundle, release.version,
        [&](const QString& copy) {
            // The bundle was verified in the temporary folder; this checks the copy made by the
            // installation itself. The flag lets the code below tell a rejected copy from a
            // failure such as a write error, which carries its own text.
            copyRejected = !BundleManifest::verify(copy, running.updatePublicKeys, running.identifier, release.version);
            return !copyRejected;
        },
        &error);
    if (!done) return copyRejected ? own(kUnverified) : Failure{false, error};
    return std::nullopt;
}

// Needs `env_.layout`; install() calls this only after replaceRunningApp() succeeded, which it
// cannot do without a layout.
std::optional<Updater::Failure> Updater::relaunch() {
    // The path travels as $0, never inside the script's text.
    const QString script = "while kill -0 " + QString::number(env_.pid) +
                           " 2>/dev/null; do sleep 0.2; done; exec \"$0\"";
    // The helper starts before the quit and outlives it. `kill -0` sends no signal but tests
    // whether the process exists, so the shell looks every 0.2 s and, once the old process is
    // gone, becomes the launcher through `exec`.
    if (!env_.startDetached(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script, env_.layout->launcher()}))
        return Failure{false, QStringLiteral("cannot start the new version")};  // it starts next time
    env_.quit();
    return std::nullopt;
}

void Updater::dryRun(std::function<void(const QString&)> done) {
    check([this, done] {
        const std::optional<Release> release = available();
        // Covers a failed check, a missing feed and an up-to-date version alike; status() supplies
        // the matching sentence.
        if (!release) return done(status() + " (this is " + currentVersion() + ")");
        fetch(
            *release,
            [this, release, done](const Fetched& fetched) {
                fetched.scratch->remove(true);  // the report names the unpacked folder
                // Keeps the scratch object alive past this callback, so a clean-up of leftovers
                // does not take the folder while it is being reported.
                reported_ = fetched.scratch;
                done("Version " + release->version + " downloaded, verified and unpacked at " + fetched.bundle);
            },
            [done](const Failure& failure) { done("Failed: " + failure.text); });
    });
}

int runCheckUpdate() {
    QString report;
    bool finished = false;
    // Its own updater, gone before the application object: the network thread's clean-up may
    // still need the application (an unfinished TLS connection makes Qt's TLS backend then).
    Updater updater(Updater::processEnvironment());
    updater.dryRun([&](const QString& text) {
        report = text;
        finished = true;
        QCoreApplication::exit(0);
    });
    // Without a feed the report arrives inside dryRun(), before any event loop runs. exit() has no
    // effect then, and entering exec() afterwards would wait forever.
    if (!finished) QCoreApplication::exec();
    std::printf("%s\n", report.toLocal8Bit().constData());
    return 0;
}

}  // namespace kb
