#include "main/app/Startup.h"

#include "main/app/AppDelegate.h"
#include "main/app/InterfaceScreens.h"
#include "main/core/base/Fonts.h"
#include "main/app/WallpaperJob.h"
#include "main/core/base/OutsideText.h"
#include "main/tools/PreviewRenderer.h"
#include "main/tools/SiteExporter.h"
#include "main/update/Updater.h"
#include "main/wallpapers/Wallpaper.h"
#include "main/window/MainWindowController.h"
#include "platform/AtomicFile.h"
#include "platform/BundleInfo.h"
#include "platform/LocalZone.h"
#include "platform/RuntimeFolder.h"
#include "platform/SingleInstance.h"
#include "platform/notify/Notifier.h"
#include "platform/TerminationSignals.h"
#include "platform/UserDefaults.h"
#include "platform/x11/DisplayCheck.h"
#include "platform/x11/X11WindowPuts.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>

namespace kb::Startup {

namespace {
// For a launch that ends before any window: standard error, and a notification for a launch
// from the desktop, where nobody reads standard error.
void tellUser(const QString& message) {
    std::fprintf(stderr, "kestrelboard: %s\n", qPrintable(message));
    DBusNotifier::create()->post(QStringLiteral("Kestrelboard"), message);
    // A round trip to the bus, after which the notification has left this process.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected())
        bus.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")),
                 QDBus::Block, 2000);
}

// A line on standard error for each theme file of this launch that was not imported, and why.
void printRefused(const std::vector<RefusedFile>& refused) {
    for (const RefusedFile& r : refused)
        std::fprintf(stderr, "kestrelboard: couldn't open \u201C%s\u201D: %s\n",
                     qPrintable(sanitizedOutsideName(QFile::decodeName(r.path), 4096)), qPrintable(r.reason));
    std::fflush(stderr);
}

std::optional<QByteArray> paintedWallpaperPng(Skin skin, QSizeF pixels, QString* whyNot) {
    QByteArray data = Wallpaper::png(skin, pixels, whyNot);
    if (data.isEmpty()) return std::nullopt;
    return data;
}
}  // namespace

const std::vector<Job>& jobs() {
    // The fixed order in which the flags are tested.
    static const std::vector<Job> table = {
        {{"--render-previews", true}, [](const QString& folder) { return PreviewRenderer::run(folder); }},
        {{"--render-wallpapers", true}, [](const QString& folder) { return runWallpaperJob(folder, paintedWallpaperPng); }},
        {{"--render-window", true}, [](const QString& folder) { return PreviewRenderer::renderLive(folder); }},
        {{"--render-ui", true}, [](const QString& folder) { return InterfaceScreens::run(folder); }},
        {{"--check-update", false}, [](const QString&) { return runCheckUpdate(); }},
        {{"--export-site", true}, [](const QString& folder) { return SiteExporter::run(folder); }},
    };
    return table;
}

std::vector<FlagSpec> flags() {
    std::vector<FlagSpec> out;
    for (const Job& job : jobs()) out.push_back(job.spec);
    return out;
}

int run(int argc, char** argv) {
    // Decided on the raw arguments: Qt never sees them, so a folder named like a Qt option stays ours.
    const std::vector<std::string> args(argv, argv + argc);
    const std::vector<FlagSpec> flags = Startup::flags();
    const std::optional<FlagMatch> match = matchFlag(args, flags);
    if (!match) {
        // A misspelt job flag ends here with a line that says so, rather than starting the desktop
        // application (or, without a display, Qt's abort).
        const ApplicationArguments checked = checkApplicationArguments(
            args, flags, [](const std::string& arg) { return QFileInfo::exists(QString::fromLocal8Bit(arg)); });
        std::cerr << checked.lines;
        if (checked.unknownOption) return 1;
    }

    // An unset variable in a script ("--export-site $OUT") would otherwise write into the current folder.
    if (match && match->folder.isEmpty() &&
        std::any_of(flags.begin(), flags.end(), [&](const FlagSpec& f) { return f.takesFolder && match->flag == QLatin1String(f.flag); })) {
        std::cerr << "kestrelboard: " << match->flag.toStdString() << " needs a folder, and the one given is empty\n";
        return 1;
    }

    TerminationSignals::install();
    if (match && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (const std::optional<std::string> why = x11::displayUnavailable()) {
        std::cerr << "kestrelboard: " << *why
                  << (match ? "\n" : "; the desktop application needs an X11 session (jobs such as --render-previews DIR do not)\n");
        return 1;
    }
    // Qt looks the runtime folder up as it starts and complains on standard error when
    // XDG_RUNTIME_DIR is unset; it gets the folder this program checked (or made) itself.
    const RuntimeFolder::Result runtime = RuntimeFolder::resolve();
    if (runtime.ok() && qgetenv("XDG_RUNTIME_DIR") != runtime.path) qputenv("XDG_RUNTIME_DIR", runtime.path);
    static char programName[] = "kestrelboard";
    int qtArgc = 1;
    char* qtArgv[] = {argc > 0 && argv[0] ? argv[0] : programName, nullptr};
    QApplication app(qtArgc, qtArgv);
    // The windows' X class is the one the desktop entries name, whatever the binary is called.
    QCoreApplication::setApplicationName(QString::fromLatin1(BundleInfo::kWindowClass));
    TerminationSignals::connectToApplication();
    Fonts::registerBundled();
    x11::X11WindowPuts::install();

    if (match) {
        for (const Job& job : jobs()) {
            if (job.spec.flag != match->flag) continue;
            const int status = job.run(match->folder);
            std::fflush(stdout);
            return status;
        }
    }

    // Jobs make nothing there, so only the desktop application says which folder it uses.
    if (!runtime.note.isEmpty()) std::fprintf(stderr, "kestrelboard: %s\n", qPrintable(runtime.note));
    // The desktop application: one per settings folder. A later launch hands its files (or a
    // request to show the main window) to the running one, waits for the answer and ends.
    const QList<QByteArray> files = AppDelegate::themeFiles(args);
    SingleInstance instance(QFile::encodeName(QFileInfo(UserDefaults::standardPath()).absolutePath()));
    const SingleInstance::Launch launch = instance.launch(files);
    if (!launch.note.isEmpty()) std::fprintf(stderr, "kestrelboard: %s\n", qPrintable(launch.note));
    if (launch.outcome == SingleInstance::Outcome::failed) {
        tellUser(launch.error);
        return 1;
    }
    if (launch.outcome == SingleInstance::Outcome::handedOver) {
        printRefused(launch.refused);
        return launch.refused.empty() ? 0 : 1;
    }
    if (!launch.error.isEmpty()) std::fprintf(stderr, "kestrelboard: %s\n", qPrintable(launch.error));
    // Only the running instance writes the settings, so a temporary beside them now is one that a
    // killed instance never renamed.
    removeLeftoverTemporaries(UserDefaults::shared().filePath());

    // Clock reads then find the zone already read, and a change of zone within a minute.
    LocalZone::watch();
    // It lives in the status area, so closing its last window must not quit.
    QApplication::setQuitOnLastWindowClosed(false);
    // The tray item, the quick menu, the first launch and a second launch open the main window.
    MainWindowController::installShellLinks();
    AppDelegate delegate;
    instance.setFilesHandler([&delegate](const QList<QByteArray>& handed, SingleInstance::Reply reply) {
        delegate.openFiles(handed, std::move(reply));
    });
    QObject::connect(&instance, &SingleInstance::reopened, &delegate, [&delegate] { delegate.applicationShouldHandleReopen(); });
    QTimer::singleShot(0, &delegate, [&delegate, files] {
        delegate.applicationDidFinishLaunching();
        // The files this launch was given: their failures are told here as a later launch tells them.
        if (!files.isEmpty()) delegate.openFiles(files, printRefused);
    });
    app.exec();
    return 0;
}

}  // namespace kb::Startup
