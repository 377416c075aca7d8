#pragma once
// The photo face: a slideshow from the folder chosen in the widget's settings, changing at the
// widget's interval and on every click, with a placeholder when there is nothing to show. Each
// face owns its rotator. Pictures of the widget (previews, renders) show the process-wide sample
// picture in place of the "choose a folder" placeholder.
#include "main/faces/FaceEnvironment.h"
#include "main/faces/SharedControls.h"

#include <QImage>
#include <functional>
#include <memory>
#include <optional>

namespace kb {

class PhotoRotator;

class PhotoFace {
public:
    // What is shown: the rotator's picture, the sample, or a placeholder with one of two texts.
    enum class Content { picture, sample, chooseFolder, noImages };
    static Content choose(bool hasPicture, bool showsSample, bool folderChosen, bool hasSample);
    static QString placeholderText(Content c);  // "Choose a folder in widget settings", "No images in this folder"
    // The padding around the frame: the inset, or 3 points for an inset of 0.
    static double padding(double inset);

    // The sample picture, set by the preview renderer; or made the first time a picture asks for
    // it, by the maker set at launch (a desktop's own widgets never show it).
    static void setSample(const QImage& image);
    static void setSampleMaker(std::function<QImage()> make);
    static QImage sample();

    PhotoFace();
    ~PhotoFace();
    PhotoFace(const PhotoFace&) = delete;
    PhotoFace& operator=(const PhotoFace&) = delete;

    // The face came on screen or the configuration changed: configures the rotator with the
    // folder and interval (10 minutes without a configuration) when either changed.
    void update(const std::optional<WidgetConfig>& config);
    PhotoRotator& rotator() { return *rotator_; }

    // The face for the environment's configuration; a click shows the next picture.
    view::View view(const SkinStyle& style, const FaceEnvironment& environment, double inset = 12);

    // The frame around any content (a picture or a placeholder), for renders of a given picture.
    static view::View framed(const SkinStyle& style, view::View content, double inset, std::function<void()> tap);
    // The face as a still picture, for hosts that keep no slideshow (previews, renders): the
    // sample picture or the placeholder the situation calls for.
    static view::View still(const SkinStyle& style, const FaceEnvironment& env, double inset);
    static view::View picture(const QImage& image, bool fill);
    static view::View placeholder(const SkinStyle& style, Content c);

private:
    std::unique_ptr<PhotoRotator> rotator_;
    bool configured_ = false;
    std::optional<QString> folder_;
    int interval_ = 10;
};

}  // namespace kb
