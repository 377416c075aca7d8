/*
 * Gives tests their surroundings and waits on asynchronous work for them. The scope classes swap a
 * piece of process-wide state (an environment variable, the shared store, a resource limit, the
 * message handler) in the constructor and put one back in the destructor, so each acts on the
 * whole process while it lives. The waiting helpers turn the event loop until a callback has
 * answered or ten seconds have passed. Log messages pass through handlers chained by saved
 * pointers, which share their collectors under one mutex.
 */
#include "tests/support/TestSupport.h"

#include "main/wallpapers/DesktopPictures.h"
#include "platform/SourceTree.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QImageWriter>
#include <QMutex>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace kb::test {

// The old value is read in the initialiser list, before the body overwrites it.
ScopedHome::ScopedHome() : saved_(qgetenv("HOME")) { qputenv("HOME", dir_.path().toLocal8Bit()); }
ScopedHome::~ScopedHome() { qputenv("HOME", saved_); }

QString answerFileDialog(const std::function<void()>& open, const std::function<void(QFileDialog&)>& answer) {
    QString opened;
    answerModal<QFileDialog>(open, [&](QFileDialog& dialog) {
        // Read before `answer` runs, since that may move the dialog to another folder or close it.
        opened = dialog.directory().absolutePath();
        answer(dialog);
    });
    return opened;
}

// QFileDialog's own accept() is protected; called as QDialog's, it still runs.
void acceptFileDialog(QFileDialog& dialog) { static_cast<QDialog&>(dialog).accept(); }

void settle() {
    // Several turns, because an event handled in one may post others that only a later one
    // delivers.
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(10);
    }
}

QString fixture(const QString& relative) {
    return QString::fromUtf8(sourceTree()) + QStringLiteral("/tests/fixtures/") + relative;
}

// `dir_` is declared before `store_`, so the folder exists when the store gets its path and
// outlives the store on destruction.
ScopedDefaults::ScopedDefaults() : store_(std::make_unique<UserDefaults>(dir_.path() + "/defaults.json")) {
    UserDefaults::setShared(store_.get());
}

ScopedDefaults::~ScopedDefaults() { UserDefaults::setShared(nullptr); }

std::optional<QString> askDesktopPicture() {
    // The outer optional says whether an answer came, the inner one is the answer itself. A
    // timeout and an answer of no picture both return nullopt.
    std::optional<std::optional<QString>> answer;
    Wallpaper::askCurrentPath([&](const std::optional<QString>& path) { answer = path; });
    (void)QTest::qWaitFor([&] { return answer.has_value(); }, 10000);
    return answer.value_or(std::nullopt);
}

bool waitForPicture(const std::function<bool(QString*, std::function<void(const QString&)>)>& request, QString* error) {
    // Shared with the callback, which may still fire after a timeout has returned from here. An
    // empty string in it means success.
    auto answer = std::make_shared<std::optional<QString>>();
    if (!request(error, [answer](const QString& e) { *answer = e; })) return false;
    if (!QTest::qWaitFor([&] { return answer->has_value(); }, 10000)) {
        if (error) *error = QStringLiteral("no answer from the desktop");
        return false;
    }
    if (error) *error = **answer;
    return (*answer)->isEmpty();
}

FileSizeLimit::FileSizeLimit(long bytes) {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    saved_ = limit.rlim_cur;
    // Ignored before the limit drops, as the signal's default action ends the process. The
    // destructor goes the other way round: limit first, then handler.
    savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit changes; the hard one stays, so an unprivileged process may raise the
    // soft one again.
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(saved_);
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, savedHandler_);
}

QByteArray encodedPicture(QSize size, const char* format, bool progressive) {
    QImage picture(size, QImage::Format_RGB32);
    // 7 and 13 are odd, so red repeats only after 256 columns and green after 256 rows: x = 36
    // gives red 252, x = 37 gives 259 % 256 = 3.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) picture.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x * y) % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(picture)) return {};
    return bytes;
}

std::optional<QByteArray> fileBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return f.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

QProcessEnvironment launchEnvironment(const QString& home, const QString& busAddress) {
    QDir(home).mkpath("runtime");
    QFile::setPermissions(home + "/runtime", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // A copy of this process's environment, so the X display carries over; the inserts replace
    // inherited values, among them the "offscreen" platform the test entry may have set.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DBUS_SESSION_BUS_ADDRESS", busAddress);
    env.insert("XDG_CONFIG_HOME", home + "/config");
    env.insert("XDG_DATA_HOME", home + "/data");
    env.insert("XDG_CACHE_HOME", home + "/cache");
    env.insert("XDG_RUNTIME_DIR", home + "/runtime");
    env.insert("QT_QPA_PLATFORM", "xcb");
    return env;
}

QStringList entries(const QString& dir) {
    // Hidden and System also bring in dot files and broken links, so leftovers of those kinds show
    // up in a comparison.
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

namespace {
// Guards both collector pointers and the lists they fill, as messages may arrive from any thread.
QMutex g_expectLock;
ExpectViewKitWarnings* g_expect = nullptr;
QtMessageHandler g_qtHandler = nullptr;  // the one before ours, to print with

// The view kit warns in its logging category, and its texts start so (platform/view).
bool fromViewKit(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtWarningMsg) return false;
    const bool category = context.category && QByteArray(context.category).startsWith("kb.view");
    return category || message.startsWith(QLatin1String("view kit:"));
}
}  // namespace

// The lock ends with the inner block, before the message is passed on.
void viewKitMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (fromViewKit(type, context, message)) {
        QMutexLocker lock(&g_expectLock);
        if (g_expect) g_expect->warnings_.append(message);
        else ADD_FAILURE() << "view kit warning: " << message.toStdString();
    }
    if (g_qtHandler) g_qtHandler(type, context, message);
}

// Call once: a second call would save our own handler as the one before it, and it would then call
// itself without end.
void failOnViewKitWarnings() { g_qtHandler = qInstallMessageHandler(viewKitMessageHandler); }

namespace {
CollectedWarnings* g_collected = nullptr;  // under g_expectLock
}

void collectWarning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    QtMessageHandler previous = nullptr;
    {
        QMutexLocker lock(&g_expectLock);
        if (!g_collected) return;
        if (type == QtWarningMsg && context.category && g_collected->category_ == context.category)
            g_collected->lines_.append(message);
        // Copied out so that it is called unlocked: the previous handler may be
        // viewKitMessageHandler, which takes the same non-recursive mutex and would deadlock.
        previous = g_collected->previous_;
    }
    if (previous) previous(type, context, message);
}

CollectedWarnings::CollectedWarnings(const char* category) : category_(category) {
    // Held across the installation, so a message from another thread waits until `previous_` is
    // set. One collector lives at a time, since no outer one is saved.
    QMutexLocker lock(&g_expectLock);
    g_collected = this;
    previous_ = qInstallMessageHandler(collectWarning);
}

CollectedWarnings::~CollectedWarnings() {
    QMutexLocker lock(&g_expectLock);
    qInstallMessageHandler(previous_);
    g_collected = nullptr;
}

QStringList CollectedWarnings::lines() const {
    QMutexLocker lock(&g_expectLock);
    return lines_;
}

// Scopes nest as a stack through `outer_`: with B made inside A, warnings go to B until it ends,
// then to A again. They must end in reverse order of their making.
ExpectViewKitWarnings::ExpectViewKitWarnings() {
    QMutexLocker lock(&g_expectLock);
    outer_ = g_expect;
    g_expect = this;
}

ExpectViewKitWarnings::~ExpectViewKitWarnings() {
    QMutexLocker lock(&g_expectLock);
    g_expect = outer_;
}

QStringList ExpectViewKitWarnings::warnings() const {
    QMutexLocker lock(&g_expectLock);
    return warnings_;
}

}  // namespace kb::test
