#pragma once
// The render modes of the command line: every skin's preview sheet ("--render-previews") and
// widgets captured from real windows ("--render-window"); the main window's screens
// ("--render-ui", main/app/InterfaceScreens, which can reach the window) build on the same
// pieces. They run instead of the desktop application, on the main thread, after filling the live
// data services with sample data; they start no service, so a render opens no network connection
// and sends nothing on D-Bus.
//
// Standard output gets exactly one line per file ("wrote <name>", or "failed to render <name>"
// when no picture could be made). Every failure also gets one line on standard error saying why,
// and makes the mode end with status 1; the output folder is never created. A write that fails for
// want of room, a quota or a read-only file system ends the mode there: every later one would fail
// the same way, so its line says that nothing more is written, and nothing more is.
//
// Environment: SKIN names one skin (exact raw value), KINDS the widget kinds of the window capture
// (comma-separated raw values), KB_RENDER_TIME an ISO-8601 date and time at which the clock stands
// still for the whole run, so that two runs give identical files.
#include "main/core/CommandLine.h"
#include "main/faces/FaceEnvironment.h"
#include "main/core/Skin.h"
#include "main/core/WidgetKinds.h"
#include "main/skins/SkinFaces.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/view/Layout.h"
#include "platform/view/View.h"

#include <QDateTime>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kb::PreviewRenderer {

// KINDS: the kinds named, in order, blanks around the commas ignored, empty pieces skipped and
// unknown names dropped (and named in one line on `warnings`); the window capture's default list
// when the variable is absent.
std::vector<WidgetKind> kindsOption(const Environment& env, std::string* warnings);
// KB_RENDER_TIME: the fixed time of the run, none when absent; an unreadable value gives none and
// one line on `warnings`.
std::optional<QDateTime> renderTime(const Environment& env, std::string* warnings);

// Fills every live data service with its fixed sample data, starting none of them, and sets the
// sample picture of photo faces. The wallpaper thumbnails and desktop previews are painted afresh
// from here on, never read from or written to the disk cache, so no run depends on an earlier one.
void loadSampleData();

// The clock of KB_RENDER_TIME, standing still for as long as this object lives (none when the
// variable is absent; an unreadable value is reported on `err`).
class RunClock {
public:
    RunClock(const Environment& env, std::ostream& err);
    ~RunClock();
    RunClock(const RunClock&) = delete;
    RunClock& operator=(const RunClock&) = delete;

private:
    std::unique_ptr<FixedClock> clock_;
};

// The folder the render modes write into, which they never create: true when it is a folder,
// else false with the reason in `why`.
bool folderExists(const QString& folder, QString* why);
// The standard-error line of a file that could not be written; with `stopping`, it says that the
// job writes nothing more.
void reportUnwritable(const QString& path, const QString& why, std::ostream& err, bool stopping = false);

// The services the faces read (the shared instances), with the sample-content flag as given.
FaceEnvironment sampleEnvironment(bool showsSampleContent);

// One widget of the kind and skin at scale medium as the desktop draws it (the widget body, not in
// edit mode), framed to its size; ambient motion runs only when `motionActive`. `state` is what a
// live widget keeps between redraws (pictures pass none).
view::View standardWidget(WidgetKind kind, Skin skin, const FaceEnvironment& env, bool motionActive,
                          SkinFaces::State* state = nullptr);

// Where each kind stands on a skin's preview sheet, and the sheet's size (points).
struct SheetCell {
    WidgetKind kind;
    QRectF frame;
};
struct SheetLayout {
    QSizeF size;
    std::vector<SheetCell> cells;
};
inline constexpr double sheetMargin = 40;
inline constexpr double sheetRowWidth = 710;
inline constexpr double sheetGap = 10;
inline constexpr double sheetScale = 2;
SheetLayout sheetLayout(Skin skin);
// The sheet: the wallpaper, every kind's widget and its caption.
view::View sheet(Skin skin, const FaceEnvironment& env);

// The options every render is laid out with: motion at rest, rounding to the picture's pixels.
view::LayoutOptions renderOptions(double scale);

// The picture writer: renders `view` at `size` points × `scale` and writes it to `path` (replacing
// any file there), printing "wrote <file name>". True when the file was written.
bool write(const view::View& view, QSizeF size, double scale, const QString& path, std::ostream& out,
           std::ostream& err);
// writeImage in two halves: the encoding and writing, which any thread may do, and the lines
// about it, printed where the job's order is kept.
struct Written {
    bool encoded = false;  // false: no picture, or it could not be encoded
    bool written = false;
    QString why;   // why not
    int code = 0;  // the system's error number of a failed write, where it gave one
    // The write failed as every later one would: the job stops here.
    bool stopsJob() const { return encoded && !written && failsEveryWrite(code); }
};
// Writes an already rendered picture the same way (a null image is a failed render).
Written writeImage(const QImage& image, const QString& path, std::ostream& out, std::ostream& err);
Written writeQuietly(const QImage& image, const QString& path);
bool report(const Written& written, const QString& path, std::ostream& out, std::ostream& err);
// PNG bytes of a picture: RGB when every pixel is opaque (much faster), else RGBA.
QByteArray pngData(const QImage& image, QString* error = nullptr);

// "--render-previews": one sheet per skin (or the one SKIN names), "<raw value>.png".
int run(const QString& folder, const Environment& env, std::ostream& out, std::ostream& err);
// How long the window capture lets the event loop run per widget.
inline constexpr int liveSettleMs = 600;
// "--render-window": each kind of KINDS in the skin SKIN (else abyss) hosted in an off-screen
// window, captured after the event loop has run for `settleMs`, "live-<skin>-<kind>.png".
int renderLive(const QString& folder, const Environment& env, std::ostream& out, std::ostream& err,
               int settleMs = liveSettleMs);

// The modes as the command line runs them: process environment, standard output and error.
int run(const QString& folder);
int renderLive(const QString& folder);

// The margin and background colour around a captured widget.
inline constexpr double liveMargin = 30;
QColor liveBackground();

}  // namespace kb::PreviewRenderer
