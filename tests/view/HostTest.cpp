// The widget host: painting at its size and content scale, and clicks reaching tap targets.
#include "platform/view/ViewHost.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace kb::view;

TEST(ViewHost, PaintsScaledAndRoutesTaps) {
    ViewHost host;
    host.resize(200, 100);
    host.setContentScale(2);  // laid out at 100 × 50 points
    int taps = 0;
    host.setContent([&] {
        return hstack(0, {color(QColor(Qt::red)).frame(50, 50).onTap([&] { ++taps; }).id("button"), color(QColor(Qt::blue))});
    });
    const QImage shot = host.grab().toImage();
    EXPECT_EQ(host.lastLayout().frame("button"), QRectF(0, 0, 50, 50));
    const qreal dpr = shot.devicePixelRatio();
    EXPECT_EQ(shot.pixelColor(int(50 * dpr), int(50 * dpr)), QColor(Qt::red));    // 25 points in: red
    EXPECT_EQ(shot.pixelColor(int(150 * dpr), int(50 * dpr)), QColor(Qt::blue));  // 75 points in: blue
    QTest::mouseClick(&host, Qt::LeftButton, {}, QPoint(60, 40));   // inside the button (30, 20)
    QTest::mouseClick(&host, Qt::LeftButton, {}, QPoint(160, 40));  // beside it
    QTest::mouseClick(&host, Qt::RightButton, {}, QPoint(60, 40));  // not a tap
    EXPECT_EQ(taps, 1);
}

TEST(ViewHost, HoverTargetsHearEnterAndLeave) {
    ViewHost host;
    host.resize(100, 50);
    std::vector<std::pair<char, bool>> heard;
    host.setContent([&] {
        return hstack(0, {color(QColor(Qt::red)).frame(50, 50).onHover([&](bool in) { heard.push_back({'a', in}); }),
                          circle().frame(50, 50).contentShape(Shape::circle()).onHover([&](bool in) { heard.push_back({'b', in}); })})
            .help("Tip & <b>text</b>");
    });
    host.grab();
    auto move = [&](QPointF p) {
        QMouseEvent e(QEvent::MouseMove, p, host.mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&host, &e);
    };
    move({10, 10});   // into a
    move({20, 20});   // still a: nothing new
    move({52, 2});    // b's corner: outside its circle, out of a
    move({75, 25});   // into b
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&host, &leave);
    const std::vector<std::pair<char, bool>> expected = {{'a', true}, {'a', false}, {'b', true}, {'b', false}};
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(host.lastLayout().helpAt({75, 25}), "Tip & <b>text</b>");
    EXPECT_EQ(host.lastLayout().helpAt({200, 200}), "");
}
