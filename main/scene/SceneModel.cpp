#include "main/scene/SceneModel.h"

#include <map>

namespace kb::SceneModel {

Skin dominantSkin(const std::vector<Widget>& widgets, const QRectF& screen, Skin defaultSkin) {
    std::map<Skin, int> counts;
    for (const Widget& w : widgets)
        if (!w.detached && w.frame.intersects(screen)) ++counts[w.skin];
    Skin best = defaultSkin;
    int bestCount = 0;
    // Visited in catalogue order, so ties among other skins always go the same way.
    for (Skin skin : allSkins) {
        const auto it = counts.find(skin);
        if (it == counts.end()) continue;
        if (it->second > bestCount || (it->second == bestCount && skin == defaultSkin)) {
            best = skin;
            bestCount = it->second;
        }
    }
    return best;
}

QRectF local(const QRectF& frame, const QRectF& screen) {
    return QRectF(frame.left() - screen.left(), screen.bottom() - frame.bottom(), frame.width(), frame.height());
}

std::vector<ornament::Item> items(const std::vector<Widget>& widgets, const QRectF& screen, Skin skin) {
    std::vector<ornament::Item> result;
    for (const Widget& w : widgets)
        if (!w.detached && w.skin == skin && w.frame.intersects(screen)) result.push_back({w.kind, local(w.frame, screen)});
    return result;
}

}  // namespace kb::SceneModel
