/*
 * Keeps one replaceable maker per tab and one for the "My Themes" section, and calls it on
 * request; a transparent empty page stands in when no maker is set or it returns null.
 */
#include "main/window/MainTabs.h"

#include <map>

namespace kb::MainTabs {

namespace {
std::map<MainTab, Maker>& makers() {
    static std::map<MainTab, Maker> m;
    return m;
}
Maker& myThemes() {
    static Maker m;
    return m;
}
QWidget* emptyPage(QWidget* parent) {
    auto* page = new QWidget(parent);
    page->setAttribute(Qt::WA_TranslucentBackground);
    return page;
}
}  // namespace

void setMaker(MainTab tab, Maker maker) { makers()[tab] = std::move(maker); }
void setMyThemesMaker(Maker maker) { myThemes() = std::move(maker); }

QWidget* make(MainTab tab, QWidget* parent) {
    // Looked up with find, since operator[] would add an entry for a tab nobody set.
    const auto it = makers().find(tab);
    QWidget* made = it != makers().end() && it->second ? it->second(parent) : nullptr;
    return made ? made : emptyPage(parent);
}

QWidget* makeMyThemes(QWidget* parent) {
    QWidget* made = myThemes() ? myThemes()(parent) : nullptr;
    return made ? made : emptyPage(parent);
}

}  // namespace kb::MainTabs
