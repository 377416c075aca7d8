#pragma once
// The site export ("--export-site"): everything a web presentation of the themes needs. For every
// skin, under "themes/<skin>/": its preset desktop, its wallpaper and its decoration alone
// (2880 × 1800 each), every widget with a transparent margin ("widgets/<kind>.png") and the
// decoration's loose pieces ("sprites/<name>.png"); the hifi clock in each accent choice
// ("accent/hifi-clock-<i>.png"); and "themes.json", which describes all of it.
//
// It draws through the same paths as the other render modes, on the sample data, and makes the
// folders it writes into. Standard output gets "exported <skin>" after each skin and "wrote
// <folder>/themes.json" once the document is written; "failed to render <file>" for a picture that
// could not be made. Every file that could not be written gets a line on standard error and makes
// the run end with status 1. KB_RENDER_TIME fixes the clock, so two runs give identical files.
//
// The accent demonstration renders under a temporary in-memory accent, never stored, so the user's
// overrides are what they were whatever happens to the run.
#include "main/core/CommandLine.h"
#include "main/core/Skin.h"
#include "main/core/WidgetKinds.h"
#include "platform/view/View.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSizeF>
#include <QString>
#include <ostream>
#include <vector>

namespace kb::SiteExporter {

inline constexpr double pictureScale = 2;
// The transparent margin around every widget picture, in points.
inline constexpr double pad = 24;

// The eighteen skins the site features first.
const std::vector<Skin>& heroThemes();
// The one-line description of a kind on the site; empty for a kind without one.
QString blurb(WidgetKind kind);

// Renders `view` at `size` points × `scale` and writes it to `path` as RGBA. Prints nothing on
// success; "failed to render <file name>" when no picture could be made. Every failure also gets
// one line on `err`. True when the file was written.
bool write(const view::View& view, QSizeF size, const QString& path, std::ostream& out, std::ostream& err,
           double scale = pictureScale);

// The document's parts, from the catalogue, the presets and what was exported.
QJsonObject themeObject(Skin skin, const QJsonObject& sprites);
QJsonArray widgetObjects();
// `variants` as accentDemoVariant() makes them.
QJsonObject accentDemo(const QJsonArray& variants);
QJsonObject accentDemoVariant(std::size_t index);
QJsonObject document(const QJsonArray& themes, const QJsonObject& accentDemo, qint64 build);

struct Options {
    double scale = pictureScale;      // pixels per point of every picture
    std::vector<Skin> skins = {};     // the skins exported, in catalogue order; empty: all thirty
};

// The export into `folder` (made when missing). Returns the exit status.
int run(const QString& folder, const Environment& env, const Options& options, std::ostream& out, std::ostream& err);
// As the command line runs it.
int run(const QString& folder);

}  // namespace kb::SiteExporter
