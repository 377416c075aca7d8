#include "main/themes/ThemeApply.h"

#include "main/themes/Presets.h"

namespace kb::ThemeApply {

namespace {

WidgetPlacement::Placed placed(const WidgetConfig& c) { return {QRectF(c.origin, c.size()), c.display}; }

}  // namespace

std::vector<size_t> widgetsOn(const Screen& screen, const Screens& screens, const std::vector<WidgetConfig>& current) {
    std::vector<size_t> out;
    for (size_t i = 0; i < current.size(); ++i)
        if (WidgetPlacement::belongsTo(placed(current[i]), screen, screens)) out.push_back(i);
    return out;
}

std::optional<Replacement> applyPreset(Skin skin, const Screens& screens, const Screen* given,
                                       const std::vector<WidgetConfig>& current) {
    const Screen* target = WidgetPlacement::targetScreen(screens, given);
    if (!target) return std::nullopt;
    Replacement r{target->id, widgetsOn(*target, screens, current), {}};
    const QRectF vf = target->visibleFrame;
    for (PlacedWidget& p : preset(skin).frames(skin, vf.size())) {
        p.config.origin = WidgetPlacement::presetOrigin(vf, p.frame);
        r.added.push_back(std::move(p.config));
    }
    return r;
}

std::optional<Replacement> applySaved(const SavedTheme& theme, const Screens& screens, const Screen* given,
                                      const std::vector<WidgetConfig>& current) {
    const Screen* target = WidgetPlacement::targetScreen(screens, given);
    if (!target) return std::nullopt;
    Replacement r{target->id, widgetsOn(*target, screens, current), {}};
    for (const SavedWidget& w : theme.widgets) {
        WidgetConfig c = w.config;
        c.id = QUuid::createUuid();
        c.forgetDisplay();
        c.origin = WidgetPlacement::apply(target->visibleFrame, {w.fx, w.fy}, c.size());
        r.added.push_back(std::move(c));
    }
    return r;
}

SavedTheme snapshot(const QString& name, std::optional<Skin> wallpaper, const Screens& screens,
                    const Screen* given, const std::vector<WidgetConfig>& current) {
    const Screen* target = WidgetPlacement::targetScreen(screens, given);
    const QRectF vf = target ? target->visibleFrame : QRectF();
    std::vector<SavedWidget> widgets;
    auto take = [&](const WidgetConfig& c) {
        const auto f = WidgetPlacement::snapshot(vf, c.origin, c.size());
        widgets.push_back({c, f.fx, f.fy});
    };
    if (target) {
        for (size_t i : widgetsOn(*target, screens, current)) take(current[i]);
    } else {
        for (const WidgetConfig& c : current) take(c);
    }
    return SavedTheme::make(name, wallpaper, std::move(widgets));
}

std::vector<WidgetConfig> replaced(const std::vector<WidgetConfig>& current, const Replacement& replacement) {
    std::vector<WidgetConfig> out;
    out.reserve(current.size() + replacement.added.size());
    size_t next = 0;  // position in the ascending `removed`
    for (size_t i = 0; i < current.size(); ++i) {
        if (next < replacement.removed.size() && replacement.removed[next] == i) {
            ++next;
            continue;
        }
        out.push_back(current[i]);
    }
    out.insert(out.end(), replacement.added.begin(), replacement.added.end());
    return out;
}

}  // namespace kb::ThemeApply
