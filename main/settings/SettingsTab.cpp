/*
 * Assembles the settings page as a column of groups in a scroll container and keeps it in step
 * with the settings and the actions. The constructor runs the build functions in display order;
 * they add groups and rows and may leave a function in refreshers_. A changed signal from either
 * source leads to refresh(). Both sources are held by reference, so they must outlive the tab.
 */
#include "main/settings/SettingsTab.h"

#include "main/core/AppSettings.h"
#include "main/settings/SettingsActions.h"
#include "main/settings/SettingsGroup.h"

#include <QVBoxLayout>

namespace kb {

SettingsTab::SettingsTab(QWidget* parent) : SettingsTab(AppSettings::shared(), SettingsActions::shared(), parent) {}

SettingsTab::SettingsTab(AppSettings& settings, SettingsActions& actions, QWidget* parent)
    : QWidget(parent), settings_(settings), actions_(actions) {
    setObjectName(QStringLiteral("SettingsTab"));
    // Read once: a change made elsewhere shows when the tab is next made.
    launchAtLogin_ = actions_.launchesAtLogin();

    outer_ = new QVBoxLayout(this);
    outer_->setContentsMargins(0, 0, 0, 0);
    outer_->setSpacing(0);
    auto* content = new QWidget;
    body_ = new QVBoxLayout(content);
    body_->setContentsMargins(24, 0, 24, 24);
    body_->setSpacing(18);
    buildGeneral();
    buildAppearance();
    buildFocusTimer();
    buildWeather();
    buildEvents();
    buildWallpaper();
    buildWidgets();
    buildUpdates();
    buildAbout();
    body_->addStretch(1);
    outer_->addWidget(new MaybeScroll(content, this), 1);

    connect(&settings_, &AppSettings::changed, this, &SettingsTab::refresh);
    connect(&actions_, &SettingsActions::changed, this, &SettingsTab::refresh);
    refresh();
}

SettingsTab::~SettingsTab() = default;

void SettingsTab::setHeader(QWidget* header) {
    if (header_) {
        outer_->removeWidget(header_);
        header_->deleteLater();
    }
    header_ = header;
    if (header) outer_->insertWidget(0, header);
}

QList<SettingsGroup*> SettingsTab::groups() const {
    QList<SettingsGroup*> shown;
    // isHidden() is true only for a group hidden itself, so the list is right even before the
    // window is shown; isVisible() would give none then.
    for (SettingsGroup* g : groups_)
        if (!g->isHidden()) shown << g;
    return shown;
}

SettingsGroup* SettingsTab::addGroup(const QString& title) {
    auto* group = new SettingsGroup(title);
    group->setObjectName(title);
    body_->addWidget(group);
    groups_ << group;
    return group;
}

SettingsRow* SettingsTab::addRow(SettingsGroup* group, SettingsRow* row) {
    group->addRow(row);
    return row;
}

void SettingsTab::refresh() {
    // These run first because one may replace a row; the search below then finds the new row too.
    for (const Refresher& r : refreshers_) r();
    for (SettingsRow* row : findChildren<SettingsRow*>()) row->refresh();
    // Switches and pickers read their values when they paint.
    for (QWidget* w : findChildren<QWidget*>()) w->update();
}

}  // namespace kb
