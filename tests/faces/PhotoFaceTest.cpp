/*
 * Checks the photo widget's face, from the bare choice of what to show up to rendered pixels and a
 * click. Settings reach the face through FaceEnvironment, view() turns them into a view, and the
 * tests lay that out or render it at 170 × 170. Pictures from a folder come through the face's own
 * rotator, which a tap moves on. The sample picture and its maker belong to the class and not to
 * one face, so the tests that set them finish by setting a null image.
 */
#include "main/faces/PhotoFace.h"
#include "main/skins/SkinRegistry.h"
#include "main/services/PhotoRotator.h"
#include "platform/view/Layout.h"

#include <QTemporaryDir>
#include "tests/support/LayoutSupport.h"

#include <gtest/gtest.h>

using namespace kb;
using namespace kb::view;
using Content = PhotoFace::Content;

TEST(PhotoFace, WhatIsShown) {
    struct Case { bool picture, showsSample, folder, sample; Content c; };
    // The order of choice is picture, then folder, then sample. The sample needs both showsSample
    // and sample: the fourth case lacks the first, the fifth lacks the second, and both fall back
    // to chooseFolder.
    const Case cases[] = {
        {true, true, true, true, Content::picture},
        {false, true, false, true, Content::sample},
        {false, true, true, true, Content::noImages},       // a chosen folder never shows the sample
        {false, false, false, true, Content::chooseFolder},
        {false, true, false, false, Content::chooseFolder},
        {false, false, true, false, Content::noImages},
    };
    for (const Case& c : cases) EXPECT_EQ(PhotoFace::choose(c.picture, c.showsSample, c.folder, c.sample), c.c);
    EXPECT_EQ(PhotoFace::placeholderText(Content::chooseFolder), "Choose a folder in widget settings");
    EXPECT_EQ(PhotoFace::placeholderText(Content::noImages), "No images in this folder");
}

TEST(PhotoFace, InsetAndPlaceholder) {
    // The padding has a floor of 3, which also replaces NaN, so a NaN inset cannot spread into the
    // frame's geometry.
    EXPECT_EQ(PhotoFace::padding(0), 3);
    EXPECT_EQ(PhotoFace::padding(12), 12);
    EXPECT_EQ(PhotoFace::padding(std::nan("")), 3);
    PhotoFace face;
    for (double inset : {0.0, 12.0}) {
        const Layout l = layout(face.view(style(Skin::paper), FaceEnvironment{}, inset).id("whole"), QSizeF(170, 170), kb::test::exact());
        // The dump writes a line break as a backslash and an n. Turning that into a space lets the
        // phrase be found wherever the text wraps.
        const QString dump = l.dumpText().replace("\\n", " ");
        EXPECT_TRUE(dump.contains("Choose a folder in widget settings")) << dump.toStdString();
        // The frame (the clipped, stroked rectangle) sits `padding` inside the face.
        bool found = false;
        // One matching entry is enough. For inset 0 it is (3, 3, 164, 164), as 170 − 2 × 3 = 164;
        // for inset 12 it is (12, 12, 146, 146).
        for (const DumpEntry& e : l.dump())
            if (e.kind.contains("Padding") || e.kind.contains("Clip")) found = found || e.rect == QRectF(PhotoFace::padding(inset), PhotoFace::padding(inset), 170 - 2 * PhotoFace::padding(inset), 170 - 2 * PhotoFace::padding(inset));
        EXPECT_TRUE(found) << dump.toStdString();
    }
    EXPECT_EQ(face.rotator().folder(), std::nullopt);
}

TEST(PhotoFace, SampleOnlyInPicturesWithoutAFolder) {
    QImage wide(200, 100, QImage::Format_RGB32);
    wide.fill(QColor(255, 0, 0));
    PhotoFace::setSample(wide);
    PhotoFace face;
    FaceEnvironment env;
    env.showsSampleContent = true;
    // Filling: the wide sample covers the square frame, cropped left and right.
    const QImage filled = renderImage(face.view(style(Skin::paper), env, 12), QSizeF(170, 170), 1);
    // To cover the 146-point frame the 200 × 100 sample is scaled by 1.46 to 292 × 146, so red
    // reaches y = 20, near the frame's top.
    EXPECT_EQ(filled.pixelColor(85, 20).red(), 255);
    // Fitting: dark bands above and below.
    WidgetConfig fit(WidgetKind::photo, Skin::paper, WidgetScale::small, QPointF());
    fit.photoFill = false;
    env.widgetConfig = fit;
    // Fitting scales by 0.73 to 146 × 73, centred from y = 48.5 to 121.5. The point at y = 20 is
    // inside the frame, which starts at 12, but above the picture; y = 85 is in the picture.
    const QImage fitted = renderImage(face.view(style(Skin::paper), env, 12), QSizeF(170, 170), 1);
    EXPECT_LT(fitted.pixelColor(85, 20).red(), 100);
    EXPECT_EQ(fitted.pixelColor(85, 85).red(), 255);
    // A folder without pictures: the placeholder, never the sample.
    QTemporaryDir dir;
    // The sample is still set and showsSampleContent is still true; choosing the empty folder is
    // what takes the sample away.
    fit.photoFolder = dir.path();
    env.widgetConfig = fit;
    EXPECT_TRUE(layout(face.view(style(Skin::paper), env, 12), QSizeF(170, 170)).dumpText().replace("\\n", " ").contains("No images in this folder"));
    PhotoFace::setSample(QImage());
}

TEST(PhotoFace, TheSampleIsMadeOnlyWhenAPictureShowsIt) {
    int made = 0;
    // The count tells a sample made on demand from one made early; the rendered picture would look
    // the same either way.
    PhotoFace::setSampleMaker([&made] {
        ++made;
        QImage red(40, 20, QImage::Format_RGB32);
        red.fill(QColor(255, 0, 0));
        return red;
    });
    PhotoFace face;
    FaceEnvironment desktop;
    // A widget on the desktop shows the placeholder and never makes the sample.
    for (int i = 0; i < 2; ++i) {
        const Layout l = layout(face.view(style(Skin::paper), desktop, 12), QSizeF(170, 170));
        EXPECT_TRUE(l.dumpText().replace("\\n", " ").contains("Choose a folder in widget settings"));
    }
    // still() needs no face object, so it has to hold back from making the sample on its own
    // account.
    layout(PhotoFace::still(style(Skin::paper), desktop, 12), QSizeF(170, 170));
    EXPECT_EQ(made, 0);
    // A picture (a preview) makes it once, and later ones show the same.
    FaceEnvironment preview;
    preview.showsSampleContent = true;
    for (int i = 0; i < 2; ++i) {
        const QImage shown = renderImage(face.view(style(Skin::paper), preview, 12), QSizeF(170, 170), 1);
        EXPECT_EQ(shown.pixelColor(85, 85).red(), 255);
    }
    // The two pictures from the face and this one from still() share a single made image, so it is
    // kept beyond one view.
    EXPECT_EQ(renderImage(PhotoFace::still(style(Skin::paper), preview, 12), QSizeF(170, 170), 1).pixelColor(85, 85).red(), 255);
    EXPECT_EQ(made, 1);
    PhotoFace::setSample(QImage());
}

TEST(PhotoFace, ClickShowsTheNextPicture) {
    QTemporaryDir dir;
    // Two pictures are enough for a step to land on a different one, whichever the rotator starts
    // with.
    for (const char* name : {"a.png", "b.png"}) {
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(name[0] == 'a' ? Qt::red : Qt::blue);
        ASSERT_TRUE(img.save(dir.path() + "/" + name));
    }
    PhotoFace face;
    WidgetConfig c(WidgetKind::photo, Skin::paper, WidgetScale::small, QPointF());
    c.photoFolder = dir.path();
    FaceEnvironment env;
    env.widgetConfig = c;
    const Layout l = layout(face.view(style(Skin::paper), env), QSizeF(170, 170));
    // The folder reaches the rotator through the view, so last() is read after the layout and
    // before the tap.
    const auto first = face.rotator().last();
    // The padding is at least 3, so (2, 2) misses the frame at any inset: the click area is larger
    // than the picture.
    const auto* tap = l.tapAt(QPointF(2, 2));  // on the padding outside the frame
    ASSERT_NE(tap, nullptr);
    (*tap)();
    EXPECT_NE(face.rotator().last(), first);
    // The config sets no interval, so these 600,000 ms are the default.
    EXPECT_EQ(face.rotator().timerIntervalMs(), 10 * 60 * 1000);
}
