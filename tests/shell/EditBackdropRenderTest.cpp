// The backdrop's picture: dim, grid from the left and bottom edges, and the hint near the bottom.
#include "main/core/base/Fonts.h"
#include "main/widgets/EditBackdrops.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace kb;

TEST(EditBackdropRender, DimGridAndHint) {
    Fonts::registerBundled();
    const QSize size(1440, 900);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        EditBackdropWindow::paintBackdrop(p, size);
    }
    if (qEnvironmentVariableIsSet("KB_SHELL_PICTURES")) image.save(qEnvironmentVariable("KB_SHELL_PICTURES") + "/backdrop.png");

    // Painted with Source: the dim replaces what was there, black at 42 %.
    EXPECT_EQ(image.pixelColor(12, 12), QColor(0, 0, 0, 107));
    // Grid lines on x = 0 and on the bottom row (y = 0 counted upward), then every 24 points.
    EXPECT_GT(image.pixelColor(0, 12).alpha(), 107);
    EXPECT_GT(image.pixelColor(12, size.height() - 1).alpha(), 107);
    EXPECT_GT(image.pixelColor(48, 12).alpha(), 107);
    EXPECT_GT(image.pixelColor(12, size.height() - 1 - 48).alpha(), 107);
    EXPECT_EQ(EditBackdropWindow::gridLines(50), (std::vector<double>{0, 24, 48}));
    EXPECT_EQ(EditBackdropWindow::gridLines(48), (std::vector<double>{0, 24, 48}));

    // The hint is centred, its bottom 110 points above the bottom edge, Done inside it.
    const QRectF capsule = EditBackdropWindow::capsuleRect(size);
    EXPECT_NEAR(capsule.center().x(), size.width() / 2.0, 0.5);
    EXPECT_NEAR(capsule.bottom(), size.height() - 110, 0.5);
    EXPECT_TRUE(capsule.contains(EditBackdropWindow::doneRect(size)));
    // Near-black capsule fill.
    const QColor fill = image.pixelColor(capsule.left() + capsule.height(), capsule.top() + 3);
    EXPECT_LT(fill.red(), 40);
}
