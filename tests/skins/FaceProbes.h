#pragma once
// What the skins' face tests share: readings built in one line, the tile a kind is drawn in, the
// check that a face's texts stay inside its card uncut, a colour comparison with a tolerance, a
// probe for a colour anywhere on a picture (the fixed locale is UsEnglish in TestSupport.h), and a
// player backend that records the commands the transport keys send.
#include "main/core/WidgetKinds.h"
#include "main/faces/kit/OrnamentGeometry.h"
#include "main/services/BatteryReader.h"
#include "main/services/NowPlayingService.h"
#include "main/services/ProcessReader.h"
#include "main/skins/SkinRegistry.h"
#include "platform/mpris/MprisClient.h"
#include "platform/view/Layout.h"
#include "tests/support/LayoutSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QLocale>
#include <QSizeF>
#include <QMutex>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

namespace kb::test {

// The skin's registered ornament around `items` on a clear picture of `size`; with `clipped`, kept
// out of the widgets by the skin's own clip, as the decoration window lays it.
inline QImage ornamentPicture(Skin skin, const std::vector<ornament::Item>& items, QSize size, bool clipped = false) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    const SkinDefinition& d = definition(skin);
    if (clipped && d.ornamentClip) ornament::clipOutside(p, items, d.ornamentClip->inset, d.ornamentClip->corner);
    d.ornament(p, skin, items);
    return img;
}

inline BatteryInfo battery(double percent, bool charging = false) {
    BatteryInfo b;
    b.percent = percent;
    b.isCharging = charging;
    return b;
}

inline ProcessRow process(int id, const QString& name, double cpu) { return {id, name, cpu, 0}; }

// The tile a face is drawn in on the preview sheets: the wide kinds medium, the rest small.
inline QSizeF tileOf(WidgetKind kind) {
    return kind == WidgetKind::clock || kind == WidgetKind::network || kind == WidgetKind::weather ||
                   kind == WidgetKind::nowPlaying
               ? medium
               : small;
}

// No players to read; every command sent is kept, in order (commands go out from a worker thread:
// wait for the global pool before reading `sent`).
struct RecordingBackend : MprisBackend {
    QMutex mutex;
    std::vector<MprisCommand> sent;
    QStringList listPlayers() override { return {}; }
    std::optional<MprisReading> read(const QString&) override { return std::nullopt; }
    bool send(const QString&, MprisCommand command) override {
        QMutexLocker lock(&mutex);
        sent.push_back(command);
        return true;
    }
};

// A track of 214 s at 94 s, sampled 3 s before `tick`: playing, the same paused, and the playing
// one sampled an hour before (so it has run to its end).
struct SampleTracks {
    NowPlaying playing, paused, longAgo;
};
inline SampleTracks sampleTracks(const QDateTime& tick) {
    NowPlaying track;
    track.title = QStringLiteral("La Primavera");
    track.artist = QStringLiteral("Antonio Vivaldi");
    track.duration = 214;
    track.position = 94;
    track.sampledAt = tick.addSecs(-3);
    track.isPlaying = true;
    NowPlaying paused = track;
    paused.isPlaying = false;
    NowPlaying longAgo = track;
    longAgo.sampledAt = tick.addSecs(-3600);
    return {track, paused, longAgo};
}

// The first box with the identifier, and the first text at or under a box.
inline const view::LayoutBox* findBox(const view::LayoutBox& box, const QString& id) {
    if (box.node && box.node->identifier() == id) return &box;
    for (const view::LayoutBox& c : box.children)
        if (const view::LayoutBox* f = findBox(c, id)) return f;
    return nullptr;
}
inline const view::LayoutBox* firstText(const view::LayoutBox* box) {
    if (!box) return nullptr;
    if (QLatin1String(box->node->kind()) == QLatin1String("Text")) return box;
    for (const view::LayoutBox& c : box->children)
        if (const view::LayoutBox* t = firstText(&c)) return t;
    return nullptr;
}
// The colour and the font the text of the view with the identifier is drawn in.
inline QColor textColour(const view::Layout& l, const QString& id) {
    const view::LayoutBox* t = firstText(findBox(l.root(), id));
    EXPECT_TRUE(t) << id.toStdString();
    return t ? t->env->foreground.representativeColor() : QColor();
}
inline Font textFont(const view::Layout& l, const QString& id) {
    const view::LayoutBox* t = firstText(findBox(l.root(), id));
    EXPECT_TRUE(t) << id.toStdString();
    return t ? t->env->font : Font{};
}

// Every text and symbol drawn in `l` lies inside `inner` (to a millionth of a point), and no text
// whose identifier contains one of `whole` is cut with an ellipsis: figures shrink rather than lose
// digits. `name` says which face a failure is on.
inline void expectTextsInside(const view::Layout& l, const QRectF& inner, std::initializer_list<const char*> whole,
                              const std::string& name) {
    const QRectF within = inner.adjusted(-1e-6, -1e-6, 1e-6, 1e-6);
    for (const view::DumpEntry& e : l.dump()) {
        if ((e.kind != "Text" && e.kind != "Symbol") || e.rect.isEmpty()) continue;
        EXPECT_TRUE(within.contains(e.rect)) << name << ": " << e.text.toStdString();
        for (const char* figure : whole) {
            if (e.identifier.contains(QLatin1String(figure))) {
                EXPECT_FALSE(e.text.contains(QChar(0x2026))) << name << ": " << e.text.toStdString();
            }
        }
    }
}

// How far a pixel is from a colour, the largest of the three channels (0 … 255).
inline int distance(const QColor& a, const QColor& b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

// Whether two colours agree within `tolerance` in each of red, green and blue (opacity aside).
inline bool near(const QColor& a, const QColor& b, double tolerance = 0.02) {
    return distance(a, b) <= tolerance * 255;
}

// Whether any fully covered pixel of `img` has exactly the colour `c`.
inline bool paints(const QImage& img, const QColor& c) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y).alpha() == 255 && img.pixelColor(x, y).rgb() == c.rgb()) return true;
    return false;
}

}  // namespace kb::test
