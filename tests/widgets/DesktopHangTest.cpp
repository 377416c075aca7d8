// A desktop that never answers: a `gsettings` that hangs, a plasmashell that takes the call and
// never replies. The question about the picture and a wallpaper set wait on the desktop-picture
// worker; the frosted widgets go on redrawing every second meanwhile.
#include "main/core/AppSettings.h"
#include "main/wallpapers/DesktopPictures.h"
#include "main/widgets/WidgetController.h"
#include "main/widgets/WidgetManager.h"
#include "main/widgets/WidgetPanel.h"
#include "main/widgets/WidgetRootView.h"
#include "platform/desktop/AsyncDesktopPicture.h"
#include "platform/desktop/DesktopRunner.h"
#include "platform/desktop/GnomeDesktopPicture.h"
#include "platform/desktop/KdeDesktopPicture.h"
#include "tests/services/PrivateBus.h"
#include "tests/support/TestSupport.h"

#include <QDBusVirtualObject>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>

using namespace kb;

namespace {

// Longer than the test: only giving up on quitting ends the wait.
constexpr int kPatientMs = 600'000;

class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++count;
        return false;
    }
};

// Shows a glass clock over `backend`, waits until the desktop is being asked and hangs, queues a
// wallpaper set behind the question, and waits for three of the clock's repaints (a second apart).
void expectRedrawsWhileTheDesktopHangs(DesktopPicture& backend, const std::function<bool()>& hanging) {
    test::ScopedDefaults defaults;
    AppSettings::shared().reload();
    DesktopPicture::setShared(&backend);
    QTemporaryDir dir;
    const QString picture = dir.filePath("p.png");
    QImage(8, 8, QImage::Format_RGB32).save(picture);
    {
        WidgetManager manager;
        WidgetController* c = manager.add(WidgetKind::clock, Skin::glass);
        ASSERT_NE(c, nullptr);
        PaintCounter paints(c->panel()->hostingView());
        EXPECT_FALSE(windowBackdrop(*c));  // asks, in the background
        ASSERT_TRUE(QTest::qWaitFor(hanging, 10000));
        bool setAnswered = false;
        ASSERT_TRUE(Wallpaper::applyPicture(picture, nullptr, [&](const QString&) { setAnswered = true; }));

        // The clock's seconds go on: three repaints within three and a half seconds of the hang.
        const int before = paints.count;
        EXPECT_TRUE(QTest::qWaitFor([&] { return paints.count - before >= 3; }, 3500)) << paints.count - before;
        EXPECT_FALSE(windowBackdrop(*c));     // no answer, no frost: the flat pane
        EXPECT_FALSE(setAnswered);
    }
    // Gives up on the hung tool at once, as on quitting.
    DesktopPicture::setShared(nullptr);
}

// Takes every call and never replies.
class SilentObject : public QDBusVirtualObject {
public:
    std::atomic<bool> called{false};
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage&, const QDBusConnection&) override {
        called = true;
        return true;
    }
};

}  // namespace

TEST(DesktopHang, AGsettingsThatNeverAnswersStopsNoRedraw) {
    QTemporaryDir bin;
    const QString tool = bin.filePath("gsettings");
    const QString started = bin.filePath("started");
    {
        QFile f(tool);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("#!/bin/sh\n: > '" + started + "'\nexec sleep 600\n").toUtf8());
    }
    QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toLocal8Bit() + ':' + path);

    const auto runner = DesktopRunner::make(QDBusConnection::sessionBus(), kPatientMs);
    GnomeDesktopPicture gnome(*runner);
    expectRedrawsWhileTheDesktopHangs(gnome, [&] { return QFileInfo::exists(started); });
    qputenv("PATH", path);
}

TEST(DesktopHang, APlasmaShellThatNeverRepliesStopsNoRedraw) {
    test::PrivateBus bus;
    ASSERT_TRUE(bus.ok());
    QDBusConnection service = QDBusConnection::connectToBus(bus.address(), QStringLiteral("silent plasmashell"));
    SilentObject shell;
    ASSERT_TRUE(service.registerVirtualObject(QStringLiteral("/PlasmaShell"), &shell));
    ASSERT_TRUE(service.registerService(QStringLiteral("org.kde.plasmashell")));

    const auto runner = DesktopRunner::make(bus.connection(), kPatientMs);
    KdeDesktopPicture kde(*runner);
    expectRedrawsWhileTheDesktopHangs(kde, [&] { return shell.called.load(); });
    service.unregisterObject(QStringLiteral("/PlasmaShell"));
    QDBusConnection::disconnectFromBus(QStringLiteral("silent plasmashell"));
}
