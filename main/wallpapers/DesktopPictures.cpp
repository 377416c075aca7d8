#include "main/wallpapers/DesktopPictures.h"

#include "main/core/base/Numeric.h"
#include "main/wallpapers/ImageCache.h"
#include "main/wallpapers/Wallpaper.h"
#include "platform/AtomicFile.h"
#include "platform/BoundedFile.h"
#include "platform/Resources.h"
#include "platform/desktop/AsyncDesktopPicture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QScopedValueRollback>
#include <QStandardPaths>
#include <QThreadPool>

#include <algorithm>

namespace kb::Wallpaper {

namespace {

struct Job {
    DesktopScreen screen;
    QSize pixels;
    QString path;
    bool ready = false;  // the file is there, whole, at the right size
};

// A file left by an earlier run counts only when it decodes to the size its name promises; a link
// in its place is no file of ours, and the write that follows refuses it.
bool usable(const QString& path, QSize pixels) {
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile()) return false;
    QImageReader reader(path);
    return reader.canRead() && reader.size() == pixels;
}

// The pictures the desktop was last given, kept across runs in a file beside the wallpapers
// folder for a root window that loses them with its X server: "every" holds the request for every
// screen, {"skin": raw value} or {"picture": path}, and "screens" the skins given since to single
// screens, by AsyncDesktopPicture::key. A request is kept only once the desktop has taken it, on
// its worker thread, so the file names what the desktop shows whenever the program ends (a quit
// while a wallpaper still paints sets nothing and keeps nothing). A file that cannot be read
// counts as none; one that cannot be written is left as it was (the desktop has the picture all
// the same). It is written as the settings are, never through a link nor over another user's file.
QString chosenPath() { return QFileInfo(folder()).absolutePath() + QStringLiteral("/desktop-pictures.json"); }

QJsonObject readChosen(const QString& file) {
    const BoundedRead read = readRegularFile(file, 1 << 20);
    return read.ok() ? QJsonDocument::fromJson(read.data).object() : QJsonObject();
}

QJsonObject skinChosen(Skin skin) { return {{QStringLiteral("skin"), rawValue(skin)}}; }

// What a request keeps once the desktop took it.
struct Choice {
    QString file;  // the record, named on the main thread when asked
    bool everyScreen = false;
    QJsonObject what;
};

// `what` given to `screens`, or to every screen, kept in `file`.
void keepChosen(const QString& file, const std::optional<QList<DesktopScreen>>& screens, const QJsonObject& what) {
    const QJsonObject before = readChosen(file);
    QJsonObject chosen = before;
    if (!screens) {
        chosen = {{QStringLiteral("every"), what}};
    } else {
        QJsonObject kept = chosen.value(QStringLiteral("screens")).toObject();
        for (const DesktopScreen& screen : *screens) kept.insert(AsyncDesktopPicture::key(screen), what);
        chosen.insert(QStringLiteral("screens"), kept);
    }
    if (chosen == before) return;
    QDir().mkpath(QFileInfo(file).absolutePath());
    writeFileAtomically(file, QJsonDocument(chosen).toJson(QJsonDocument::Compact), nullptr,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner, Links::refuse);
}

// Keeps `choice` on the desktop's worker as soon as it answered the setting of `assignments`: a
// request for every screen once any screen took it, one for some screens for those that took it.
AsyncDesktopPicture::SetDone keeping(const std::optional<Choice>& choice, const QList<PictureAssignment>& assignments) {
    if (!choice) return {};
    return [choice = *choice, assignments](const QStringList& errors) {
        QList<DesktopScreen> took;
        for (qsizetype i = 0; i < assignments.size(); ++i)
            if (errors.value(i).isEmpty()) took << assignments[i].screen;
        if (took.isEmpty()) return;
        keepChosen(choice.file, choice.everyScreen ? std::nullopt : std::optional(took), choice.what);
    };
}

// Which request each screen ends with, whatever its kind: requests are numbered as asked, and one
// for every screen outranks all earlier ones, one for some screens only those screens' earlier
// ones. A picture or an extra is set at once, a skin's wallpaper only when its painting ends, so
// a finished painting sets only the screens it is still the latest request for. Main thread.
class Requests {
public:
    struct Asked {
        quint64 number;
        std::optional<Choice> choice;  // what to keep once set; none while restoring
    };
    // Numbers a request for `screens`, or for every screen, asking for `what`.
    Asked ask(const std::optional<QList<DesktopScreen>>& screens, const QJsonObject& what) {
        ++last_;
        if (!screens) {
            everyScreen_ = last_;
            byScreen_.clear();
        } else {
            for (const DesktopScreen& screen : *screens) byScreen_[AsyncDesktopPicture::key(screen)] = last_;
        }
        if (restoring) return {last_, std::nullopt};
        return {last_, Choice{chosenPath(), !screens, what}};
    }
    bool isLatest(quint64 request, const DesktopScreen& screen) const {
        return request == std::max(everyScreen_, byScreen_.value(AsyncDesktopPicture::key(screen)));
    }
    quint64 last() const { return last_; }

    // Set while the chosen pictures are asked for again: what is kept stays as it is, also for
    // screens that are not there now.
    bool restoring = false;

private:
    quint64 last_ = 0;
    quint64 everyScreen_ = 0;
    QHash<QString, quint64> byScreen_;
};

Requests& requests() {
    static Requests r;
    return r;
}

// Desktop pictures are painted one job at a time, in the order asked, on a thread of their own.
// Not on Qt's global pool: a painting takes seconds, and Qt's drawing on any other thread, the
// main thread's too, hands pieces to that pool and waits for them. A job still spreads its rows
// and PNG strips over that pool's idle threads.
QThreadPool& painting() {
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;  // kept until the process ends
        p->setMaxThreadCount(1);
        // A painting must end while fonts and image plugins are still there; one not begun is
        // dropped, as its picture could no longer be set.
        if (QCoreApplication* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, p, [p] {
                p->clear();
                p->waitForDone();
            });
        return p;
    }();
    return *pool;
}

bool makeFolder(QString* error) {
    const QString dir = folder();
    if (!dir.isEmpty() && QDir().mkpath(dir)) return true;
    if (error) *error = QStringLiteral("The folder %1 could not be created.").arg(dir);
    return false;
}

}  // namespace

QString folder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/kestrelboard/Wallpapers");
}

QSize pixelSize(const DesktopScreen& screen) {
    const double scale = screen.scale > 0 ? screen.scale : 1.0;
    return QSize(saturatingCast(screen.geometry.width() * scale), saturatingCast(screen.geometry.height() * scale));
}

QString fileName(Skin skin, QSize pixels) {
    return rawValue(skin) + QStringLiteral("-r") + QString::number(revision) + '-' + QString::number(pixels.width()) + 'x' +
           QString::number(pixels.height()) + QStringLiteral(".png");
}

bool apply(Skin skin, const std::optional<QList<DesktopScreen>>& screens, QString* error, std::function<void()> finished) {
    if (!makeFolder(error)) return false;
    const auto [request, choice] = requests().ask(screens, skinChosen(skin));
    std::vector<Job> jobs;
    for (const DesktopScreen& screen : screens ? *screens : DesktopScreen::all()) {
        const QSize pixels = pixelSize(screen);
        jobs.push_back({screen, pixels, folder() + '/' + fileName(skin, pixels)});
    }
    QPointer<QCoreApplication> app(QCoreApplication::instance());
    painting().start([skin, request, choice, jobs = std::move(jobs), finished = std::move(finished), app]() mutable {
        for (Job& job : jobs) {
            if (usable(job.path, job.pixels)) {
                job.ready = true;
                continue;
            }
            const QByteArray data = png(skin, QSizeF(job.pixels));
            job.ready = !data.isEmpty() && writeFileAtomically(job.path, data);
        }
        if (!app) return;
        QMetaObject::invokeMethod(app, [request, choice, jobs = std::move(jobs), finished = std::move(finished)] {
            QList<PictureAssignment> assignments;
            for (const Job& job : jobs)
                if (job.ready && requests().isLatest(request, job.screen)) assignments << PictureAssignment{job.screen, job.path};
            if (assignments.isEmpty()) {
                if (finished) finished();
                return;
            }
            AsyncDesktopPicture::shared().set(
                assignments, [finished](const QStringList&) {
                    if (finished) finished();
                },
                keeping(choice, assignments));
        }, Qt::QueuedConnection);
    });
    return true;
}

bool applyPicture(const QString& path, QString* error, PictureDone done) {
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
        if (error) *error = QStringLiteral("The file %1 doesn't exist or can't be read.").arg(path);
        return false;
    }
    const std::optional<Choice> choice = requests().ask(std::nullopt, {{QStringLiteral("picture"), info.absoluteFilePath()}}).choice;
    QList<PictureAssignment> assignments;
    for (const DesktopScreen& screen : DesktopScreen::all()) assignments << PictureAssignment{screen, info.absoluteFilePath()};
    if (assignments.isEmpty()) {
        if (done) done({});
        return true;
    }
    AsyncDesktopPicture::shared().set(
        assignments,
        [done](const QStringList& errors) {
            if (!done) return;
            for (const QString& e : errors)
                if (!e.isEmpty()) return done(e);
            done({});
        },
        keeping(choice, assignments));
    return true;
}

QStringList extras() {
    const QString dir = Resources::path(QStringLiteral("Wallpapers/Extras"));
    if (dir.isEmpty()) return {};
    static const QStringList kinds = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("heic")};
    QStringList names;
    for (const QFileInfo& entry : QDir(dir).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted))
        if (kinds.contains(entry.suffix().toLower())) names << entry.fileName();
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseSensitive) < 0; });
    QStringList out;
    for (const QString& name : names) out << QDir(dir).absoluteFilePath(name);
    return out;
}

QString installedPath(const QString& extra) { return folder() + QStringLiteral("/extra-") + QFileInfo(extra).fileName(); }

bool applyExtra(const QString& extra, QString* error, PictureDone done) {
    if (!makeFolder(error)) return false;
    const QString installed = installedPath(extra);
    const QFileInfo there(installed);
    if (there.isSymLink() || !there.isFile()) {
        QFile source(extra);
        if (!source.open(QIODevice::ReadOnly)) {
            if (error) *error = source.errorString();
            return false;
        }
        if (!writeFileAtomically(installed, source.readAll(), error)) return false;
    }
    return applyPicture(installed, error, std::move(done));
}

void restoreForgotten(std::function<void(bool)> done) {
    const quint64 before = requests().last();
    AsyncDesktopPicture::shared().askShowsNoPicture([before, done = std::move(done)](bool none) {
        // Anything asked for meanwhile is newer than what is kept.
        if (!none || requests().last() != before) {
            if (done) done(false);
            return;
        }
        const QScopedValueRollback keep(requests().restoring, true);
        const QJsonObject chosen = readChosen(chosenPath());
        const QJsonObject every = chosen.value(QStringLiteral("every")).toObject();
        const QString picture = every.value(QStringLiteral("picture")).toString();
        if (const auto skin = skinFromRaw(every.value(QStringLiteral("skin")).toString())) apply(*skin);
        else if (!picture.isEmpty()) applyPicture(picture);
        const QJsonObject screens = chosen.value(QStringLiteral("screens")).toObject();
        for (const DesktopScreen& screen : DesktopScreen::all())
            if (const auto skin = skinFromRaw(screens.value(AsyncDesktopPicture::key(screen))[QStringLiteral("skin")].toString()))
                apply(*skin, QList<DesktopScreen>{screen});
        if (done) done(requests().last() != before);
    });
}

std::optional<QString> currentPath() {
    const QList<DesktopScreen> screens = DesktopScreen::all();
    if (screens.isEmpty()) return std::nullopt;
    return AsyncDesktopPicture::shared().known(screens.front());
}

void askCurrentPath(std::function<void(const std::optional<QString>&)> done) {
    const QList<DesktopScreen> screens = DesktopScreen::all();
    if (screens.isEmpty()) {
        if (done) done(std::nullopt);
        return;
    }
    AsyncDesktopPicture::shared().ask(screens.front(), std::move(done));
}

std::optional<Skin> skinOfPicture(const QString& path) {
    const QFileInfo info(path);
    if (QDir::cleanPath(info.absolutePath()) != QDir::cleanPath(folder())) return std::nullopt;
    const QString name = info.fileName();
    const qsizetype dash = name.indexOf('-');
    return skinFromRaw(dash < 0 ? name : name.left(dash));
}

std::optional<Skin> currentSkin() {
    const auto path = currentPath();
    if (!path) return std::nullopt;
    return skinOfPicture(*path);
}

}  // namespace kb::Wallpaper
