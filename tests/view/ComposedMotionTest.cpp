// Composed motions' arts: what makes two of them one, and so share their plates between windows.
#include "platform/view/ComposedMotion.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>
#include <memory>

using namespace kb::view;

namespace {

// Fills its box with one colour.
class FillPlate final : public MotionPlate {
public:
    FillPlate(QRgb colour, QSize size, double) : colour_(qPremultiply(colour)), area_(QRect(QPoint(), size)) {}
    const QRegion& area() const override { return area_; }
    void compose(QImage& image, QPoint origin, double, const QRegion*) const override {
        for (const QRect& r : area_.translated(origin) & image.rect())
            for (int y = r.top(); y <= r.bottom(); ++y)
                std::fill_n(reinterpret_cast<quint32*>(image.scanLine(y)) + r.left(), r.width(), colour_);
    }

private:
    quint32 colour_;
    QRegion area_;
};

// One art class and a copy of it made to draw something else from the same value (a tint): the
// copy's plates must never be the original's.
class TintArt final : public ArtOf<FillPlate, QRgb> {
public:
    explicit TintArt(QRgb colour) : ArtOf(colour) {}
};
class CopiedTintArt final : public ArtOf<FillPlate, QRgb> {
public:
    explicit CopiedTintArt(QRgb colour) : ArtOf(colour) {}
    std::shared_ptr<const MotionPlate> plate(QSize size, double scale) const override {
        return std::make_shared<FillPlate>(qRgba(qBlue(value_), qGreen(value_), qRed(value_), qAlpha(value_)), size, scale);
    }
};

// A value whose every instance hashes alike: arts of it have equal keys whatever they draw.
struct Colliding {
    QRgb colour = 0;
    bool operator==(const Colliding&) const = default;
};
size_t qHash(const Colliding&, size_t = 0) { return 7; }
class CollidingPlate final : public MotionPlate {
public:
    CollidingPlate(Colliding c, QSize size, double scale) : fill_(c.colour, size, scale) {}
    const QRegion& area() const override { return fill_.area(); }
    void compose(QImage& image, QPoint origin, double t, const QRegion* clip) const override { fill_.compose(image, origin, t, clip); }

private:
    FillPlate fill_;
};
using CollidingArt = ArtOf<CollidingPlate, Colliding>;

QRgb composedColour(const std::shared_ptr<const MotionPlate>& plate) {
    QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    plate->compose(image, QPoint(), 0);
    return image.pixel(1, 1);
}

}  // namespace

TEST(MotionArt, TwoArtsShareAPlateOnlyWhereTheyAreOneTypeWithOneValue) {
    const QRgb red = qRgb(220, 30, 30), blue = qRgb(30, 30, 220);
    const std::shared_ptr<const MotionArt> tint = std::make_shared<TintArt>(red);
    struct Case {
        const char* what;
        std::shared_ptr<const MotionArt> other;
        bool same;
    };
    const Case cases[] = {
        {"the same art made again", std::make_shared<TintArt>(red), true},
        {"the same art of another value", std::make_shared<TintArt>(blue), false},
        {"a copied art class with the same value", std::make_shared<CopiedTintArt>(red), false},
        {"another art of a value of another type", std::make_shared<CollidingArt>(Colliding{red}), false},
    };
    const QSize size(4, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(*tint == *c.other, c.same);
        EXPECT_EQ(tint->key() == c.other->key(), c.same) << "an art's type is part of its key";
        const auto plate = sharedPlate(tint, size, 1);
        const auto otherPlate = sharedPlate(c.other, size, 1);
        EXPECT_EQ(plate == otherPlate, c.same);
        EXPECT_EQ(composedColour(otherPlate), composedColour(c.other->plate(size, 1))) << "its own pixels";
    }
}

TEST(MotionArt, APlateFoundByItsKeyIsTakenOnlyForAnEqualArt) {
    // Two arts of one type whose keys are equal but whose values are not (a hash collision): each
    // window gets the plate of its own art.
    const auto amber = std::make_shared<const CollidingArt>(Colliding{qRgb(240, 180, 20)});
    const auto teal = std::make_shared<const CollidingArt>(Colliding{qRgb(20, 160, 160)});
    ASSERT_EQ(amber->key(), teal->key());
    ASSERT_FALSE(*amber == *teal);
    const auto first = sharedPlate(amber, QSize(4, 4), 2);
    const auto second = sharedPlate(teal, QSize(4, 4), 2);
    EXPECT_NE(first, second);
    EXPECT_EQ(composedColour(first), qRgb(240, 180, 20));
    EXPECT_EQ(composedColour(second), qRgb(20, 160, 160));
    EXPECT_EQ(sharedPlate(std::make_shared<const CollidingArt>(Colliding{qRgb(20, 160, 160)}), QSize(4, 4), 2), second)
        << "an equal art still shares it";
}
