#pragma once
// Shared helpers for tests: a scratch directory per test, a private defaults store, fixtures.
#include "main/core/base/Fonts.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QDateTime>
#include <QLocale>
#include <QPoint>
#include <QProcessEnvironment>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <ostream>

class QFileDialog;

// GoogleTest prints a QString in its failure messages as its text in quotes, and places and sizes
// as numbers.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QPoint& p, std::ostream* os) { *os << p.x() << ',' << p.y(); }
inline void PrintTo(const QSize& s, std::ostream* os) { *os << s.width() << " x " << s.height(); }
inline void PrintTo(const QRect& r, std::ostream* os) { *os << r.x() << ',' << r.y() << ' ' << r.width() << " x " << r.height(); }

namespace kb::test {

// Numbers that are no numbers, for the cases that feed them in.
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();

// The system font, regular, at a size: text for the view kit's own tests.
inline Font textFont(double size) { return Fonts::system(size, FontWeight::regular, FontDesign::standard); }

// A local time of day.
inline QDateTime local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime);
}

// The tests' fixture folder (tests/fixtures), with `relative` appended.
QString fixture(const QString& relative);

// A UserDefaults in a fresh temporary folder, installed as the shared store for the scope.
class ScopedDefaults {
public:
    ScopedDefaults();
    ~ScopedDefaults();
    UserDefaults& store() { return *store_; }
    QString dir() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    std::unique_ptr<UserDefaults> store_;
};

// A home folder of the test's own for the scope ($HOME), empty: the test makes what it needs in it
// (the system names "Pictures" there whether or not it exists).
class ScopedHome {
public:
    ScopedHome();
    ~ScopedHome();
    ScopedHome(const ScopedHome&) = delete;
    ScopedHome& operator=(const ScopedHome&) = delete;
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QByteArray saved_;
};

// Runs `open`, which shows a dialog of type `Dialog` modally, and `answer`s it once it is up;
// whether one showed.
template <typename Dialog>
bool answerModal(const std::function<void()>& open, const std::function<void(Dialog& dialog)>& answer) {
    bool shown = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        poll.stop();
        shown = true;
        answer(*dialog);
    });
    poll.start(10);
    open();
    return shown;
}

// Runs `open`, which shows a file dialog modally, and `answer`s the dialog once it is up; the
// folder the dialog opened in (empty when none showed).
QString answerFileDialog(const std::function<void()>& open, const std::function<void(QFileDialog& dialog)>& answer);
// Accepts what the dialog holds, as its accept button does.
void acceptFileDialog(QFileDialog& dialog);

// Lets posted events, redraws and a window's update requests run (a few short turns of the loop).
void settle();

// Asks the desktop for the main screen's picture and waits for the answer (none after 10 s).
std::optional<QString> askDesktopPicture();
// Runs a picture request (Wallpaper::applyPicture, applyExtra) and waits for the desktop's
// answer: true when every screen took the picture, else false with the reason in `error`, also
// when the request was refused before the desktop was asked.
bool waitForPicture(const std::function<bool(QString* error, std::function<void(const QString&)> done)>& request,
                    QString* error = nullptr);

// A full disk for the scope, for this process only: no file may grow beyond `bytes`
// (RLIMIT_FSIZE), so writes past it fail with EFBIG instead of raising SIGXFSZ. Works without
// privileges on any file system, unlike filling a real one.
class FileSizeLimit {
public:
    explicit FileSizeLimit(long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    unsigned long long saved_ = 0;
    void (*savedHandler_)(int) = nullptr;
};

// The bytes of a file, or nullopt when it cannot be read.
std::optional<QByteArray> fileBytes(const QString& path);
// Writes `bytes` to `path` directly (fixtures for the code under test).
void writeBytes(const QString& path, const QByteArray& bytes);
// The names in `dir` apart from "." and "..", sorted.
QStringList entries(const QString& dir);
// A picture of `size` whose every pixel differs from its neighbours (a cut shows), encoded as
// `format`; empty when it cannot be.
QByteArray encodedPicture(QSize size, const char* format, bool progressive = false);

// The environment of an application launched by a test: its config, data, cache and runtime
// folders under `home` (the runtime folder made, mode 0700), the given session bus, the X server.
QProcessEnvironment launchEnvironment(const QString& home, const QString& busAddress);

// Installs the test programs' message handler: a warning of the view kit (a mistake in a face's
// code) fails the running test, or is collected by the innermost ExpectViewKitWarnings; every
// message is then printed as before.
void failOnViewKitWarnings();
void viewKitMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message);

// Collects the view kit's warnings for the scope instead of failing the test on them.
class ExpectViewKitWarnings {
public:
    ExpectViewKitWarnings();
    ~ExpectViewKitWarnings();
    ExpectViewKitWarnings(const ExpectViewKitWarnings&) = delete;
    ExpectViewKitWarnings& operator=(const ExpectViewKitWarnings&) = delete;
    QStringList warnings() const;

private:
    friend void viewKitMessageHandler(QtMsgType, const QMessageLogContext&, const QString&);
    QStringList warnings_;
    ExpectViewKitWarnings* outer_;
};

// The warnings logged in one category ("kb.platform.files") while it lives, from any thread; each
// is still handled as before.
void collectWarning(QtMsgType type, const QMessageLogContext& context, const QString& message);
class CollectedWarnings {
public:
    explicit CollectedWarnings(const char* category);
    ~CollectedWarnings();
    CollectedWarnings(const CollectedWarnings&) = delete;
    CollectedWarnings& operator=(const CollectedWarnings&) = delete;
    QStringList lines() const;

private:
    friend void collectWarning(QtMsgType, const QMessageLogContext&, const QString&);
    QByteArray category_;
    QStringList lines_;
    QtMessageHandler previous_;
};

// The application's locale for the scope, then C again.
struct DefaultLocale {
    explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(QLocale::c()); }
    DefaultLocale(const DefaultLocale&) = delete;
    DefaultLocale& operator=(const DefaultLocale&) = delete;
};

// US English for the scope, so dates and weekday names read the same on every machine.
struct UsEnglish : DefaultLocale {
    UsEnglish() : DefaultLocale(QLocale(QLocale::English, QLocale::UnitedStates)) {}
};

}  // namespace kb::test
