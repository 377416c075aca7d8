#include "main/faces/PhotoFace.h"

#include "main/services/PhotoRotator.h"

#include <QMutex>

#include <utility>

namespace kb {

using namespace view;

namespace {
QMutex sampleLock;
QImage& sampleImage() {
    static QImage image;
    return image;
}
std::function<QImage()>& sampleMaker() {
    static std::function<QImage()> make;
    return make;
}
}  // namespace

PhotoFace::Content PhotoFace::choose(bool hasPicture, bool showsSample, bool folderChosen, bool hasSample) {
    if (hasPicture) return Content::picture;
    if (showsSample && !folderChosen && hasSample) return Content::sample;
    return folderChosen ? Content::noImages : Content::chooseFolder;
}

QString PhotoFace::placeholderText(Content c) {
    return c == Content::noImages ? QStringLiteral("No images in this folder") : QStringLiteral("Choose a folder in widget settings");
}

double PhotoFace::padding(double inset) {
    if (!std::isfinite(inset) || inset < 0) return 3;
    return inset == 0 ? 3 : inset;
}

void PhotoFace::setSample(const QImage& image) {
    QMutexLocker lock(&sampleLock);
    sampleImage() = image;
    sampleMaker() = {};
}

void PhotoFace::setSampleMaker(std::function<QImage()> make) {
    QMutexLocker lock(&sampleLock);
    sampleImage() = QImage();
    sampleMaker() = std::move(make);
}

QImage PhotoFace::sample() {
    QMutexLocker lock(&sampleLock);
    // Made once, also when it comes out empty.
    if (auto make = std::exchange(sampleMaker(), {})) sampleImage() = make();
    return sampleImage();
}

PhotoFace::PhotoFace() : rotator_(std::make_unique<PhotoRotator>()) {}
PhotoFace::~PhotoFace() = default;

void PhotoFace::update(const std::optional<WidgetConfig>& config) {
    const std::optional<QString> folder = config ? config->photoFolder : std::nullopt;
    const int interval = config ? config->photoInterval : 10;
    if (configured_ && folder == folder_ && interval == interval_) return;
    configured_ = true;
    folder_ = folder;
    interval_ = interval;
    rotator_->configure(folder, interval);
}

View PhotoFace::picture(const QImage& image, bool fill) {
    return color(Qt::transparent).overlay(view::image(image).resizable().aspectRatio(fill ? ContentMode::fill : ContentMode::fit)).clip();
}

View PhotoFace::placeholder(const SkinStyle& style, Content c) {
    return vstack(HAlign::center, 6, {
        symbol(QStringLiteral("photo.on.rectangle.angled")).font(Fonts::sf(24)),
        text(placeholderText(c)).font(style.body(11)).multilineTextAlignment(HAlign::center).id("placeholder"),
    }).foreground(style.soft).padding(10);
}

View PhotoFace::still(const SkinStyle& style, const FaceEnvironment& env, double inset) {
    const bool folderChosen = env.widgetConfig && env.widgetConfig->photoFolder.has_value();
    const QImage sampleImage = env.showsSampleContent && !folderChosen ? sample() : QImage();
    const Content c = choose(false, env.showsSampleContent, folderChosen, !sampleImage.isNull());
    const bool fill = env.widgetConfig ? env.widgetConfig->photoFill : true;
    View content = c == Content::sample ? picture(sampleImage, fill) : placeholder(style, c);
    return framed(style, content, inset, nullptr);
}

View PhotoFace::framed(const SkinStyle& style, View content, double inset, std::function<void()> tap) {
    const double corner = std::isfinite(style.corner) && style.corner > 0 ? style.corner : 0;
    const Shape frameShape = Shape::roundedRect(corner);
    View v = content.frame(FlexFrame{.maxWidth = infinity, .maxHeight = infinity})
                 .background(kb::withOpacity(QColor(Qt::black), 0.2), frameShape)
                 .clipShape(frameShape)
                 .overlay(shape(frameShape).strokeBorder(style.faint, 1))
                 .padding(padding(inset))
                 .contentShape(Shape::rect())
                 .id("photo");
    return tap ? v.onTap(std::move(tap)) : v;
}

View PhotoFace::view(const SkinStyle& style, const FaceEnvironment& environment, double inset) {
    update(environment.widgetConfig);
    const std::optional<WidgetConfig>& config = environment.widgetConfig;
    const bool folderChosen = config && config->photoFolder.has_value();
    const QImage& shown = rotator_->image();
    // Only asked for where it can be shown: made on demand, it would otherwise be made for nothing.
    const QImage sampleNow = shown.isNull() && environment.showsSampleContent && !folderChosen ? sample() : QImage();
    const Content c = choose(!shown.isNull(), environment.showsSampleContent, folderChosen, !sampleNow.isNull());
    const bool fill = config ? config->photoFill : true;
    View content;
    switch (c) {
    case Content::picture: content = picture(shown, fill); break;
    case Content::sample: content = picture(sampleNow, fill); break;
    default: content = placeholder(style, c); break;
    }
    PhotoRotator* r = rotator_.get();
    return framed(style, content, inset, [r] { r->next(); });
}

}  // namespace kb
