#include "main/app/InterfaceScreens.h"

#include "main/app/AppDelegate.h"
#include "main/settings/AppPalette.h"
#include "main/themes/DesktopCanvas.h"
#include "main/themes/DesktopSnapshots.h"
#include "main/tools/PreviewRenderer.h"
#include "main/window/MainView.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QVBoxLayout>
#include <iostream>

namespace kb::InterfaceScreens {

std::vector<Screen> screens() {
    std::vector<Screen> list;
    for (MainTab tab : allMainTabs)
        list.push_back({QStringLiteral("ui-") + rawValue(tab) + QStringLiteral(".png"), tab, ThemesSection::themes,
                        tab == MainTab::themes, QSize(1120, tab == MainTab::wallpapers ? 2100 : 1000)});
    list.push_back({QStringLiteral("ui-mythemes.png"), MainTab::themes, ThemesSection::mine, false, QSize(1120, 900)});
    return list;
}

QImage renderWindow(MainWindowModel& model, QSize size, double scale) {
    // The flag sits on the root before the view exists, so every part is built for a picture.
    QWidget root;
    root.setAttribute(Qt::WA_DontShowOnScreen);
    setSnapshot(&root, true);
    auto* box = new QVBoxLayout(&root);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(new MainView(model, &root));
    root.setFixedSize(size);
    root.show();
    // Layouts and polish settle through posted events.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();

    QImage picture(QSize(qRound(size.width() * scale), qRound(size.height() * scale)), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(scale);
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        root.render(&p);
    }
    root.hide();
    picture.setDevicePixelRatio(1);
    return picture;
}

int run(const QString& folder, const Environment& env, std::ostream& out, std::ostream& err) {
    PreviewRenderer::RunClock clock(env, err);
    std::string warnings;
    const std::optional<Skin> only = skinVariable(env, "rendering every skin", &warnings);
    err << warnings;
    QString why;
    const bool haveFolder = PreviewRenderer::folderExists(folder, &why);
    if (haveFolder) PreviewRenderer::loadSampleData();
    const FaceEnvironment faces = PreviewRenderer::sampleEnvironment(true);
    int status = 0;
    // Whether the file can be written at all; nothing is drawn for a file that cannot.
    auto writable = [&](const QString& path) {
        if (haveFolder) return true;
        PreviewRenderer::reportUnwritable(path, why, err);
        status = 1;
        return false;
    };

    // A write that every later one would fail as well ends the job there.
    bool stopped = false;
    auto written = [&](const PreviewRenderer::Written& w) {
        if (!w.written) status = 1;
        stopped = w.stopsJob();
        return !stopped;
    };
    for (Skin skin : allSkins) {
        if (only && *only != skin) continue;
        const QString path = QDir(folder).filePath(QStringLiteral("preset-") + rawValue(skin) + QStringLiteral(".png"));
        if (!writable(path)) continue;
        if (!written(PreviewRenderer::writeImage(DesktopCanvas::preset(skin).render(presetScale, faces), path, out, err))) break;
    }
    if (only || stopped) return status;

    if (haveFolder) {
        AppDelegate::installTabMakers();
        // The theme cards find every preview ready.
        DesktopSnapshots::shared().renderPresetsNow();
    }
    MainWindowModel& model = MainWindowModel::shared();
    for (const Screen& screen : screens()) {
        const QString path = QDir(folder).filePath(screen.file);
        if (!writable(path)) continue;
        model.setTab(screen.tab);
        model.setThemesSection(screen.section);
        model.setShowWelcome(screen.welcome);
        if (!written(PreviewRenderer::writeImage(renderWindow(model, screen.size, screenScale), path, out, err))) break;
    }
    model.setThemesSection(ThemesSection::themes);
    model.setTab(MainTab::themes);
    model.setShowWelcome(false);
    // The views' parts that went on a later turn go now, while the application still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return status;
}

int run(const QString& folder) { return run(folder, processEnvironment(), std::cout, std::cerr); }

}  // namespace kb::InterfaceScreens
