#include "main/faces/CityTag.h"
#include "main/skins/SkinRegistry.h"
#include "platform/view/Layout.h"

#include "tests/support/LayoutSupport.h"

#include <gtest/gtest.h>

using namespace kb;
using namespace kb::view;

TEST(CityTag, LowerTrailingCornerWithCapitals) {
    SkinStyle s = style(Skin::paper);
    s.uppercase = true;
    const View face = CityTag::over(color(Qt::transparent).frame(350, 170), s, WidgetKind::clock, QString("New York"));
    const Layout l = layout(face, QSizeF(350, 170), kb::test::exact());
    const QRectF tag = *l.frame("cityTag");
    EXPECT_DOUBLE_EQ(tag.right(), 350 - 8);
    EXPECT_DOUBLE_EQ(tag.bottom(), 170 - 8);
    EXPECT_TRUE(l.dumpText().contains("'NEW YORK'"));
    EXPECT_TRUE(l.dumpText().contains("globe"));
}

TEST(CityTag, OnlyClocksWithACity) {
    const SkinStyle s = style(Skin::paper);
    const View base = color(Qt::transparent).frame(170, 170);
    EXPECT_FALSE(layout(CityTag::over(base, s, WidgetKind::clock, std::nullopt), QSizeF(170, 170)).frame("cityTag"));
    EXPECT_FALSE(layout(CityTag::over(base, s, WidgetKind::weather, QString("Oslo")), QSizeF(170, 170)).frame("cityTag"));
    // A long name is cut to one line inside the face.
    const Layout l = layout(CityTag::over(base, s, WidgetKind::clock, QString(200, QLatin1Char('W'))), QSizeF(170, 170), kb::test::exact());
    EXPECT_LE(l.frame("cityTag")->width(), 170 - 16 + 1e-9);
    EXPECT_GE(l.frame("cityTag")->left(), 8 - 1e-9);
}
