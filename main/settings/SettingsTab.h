#pragma once
// The Settings tab of the main window: every application-wide setting in nine groups (General,
// Appearance, Focus timer, Weather, Events, Wallpaper, Widgets, Updates, About). There is no Apply
// button: each control stores its setting the moment it changes and then makes the one follow-up
// call the rest of the system needs (re-level the widgets, restart the sampling, refresh the
// weather …) through SettingsActions. The tab reads everything again whenever the settings, the
// widgets, the calendars, the weather or the updater change. Main thread only.
#include "main/settings/Alerts.h"
#include "main/settings/Controls.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QLineEdit;
class QVBoxLayout;

namespace kb {

class AppSettings;
class Button;
class SettingsActions;
class SettingsGroup;
class SettingsRow;
struct EventCalendar;
struct UpdaterState;
enum class WeatherTrouble;

class SettingsTab : public QWidget {
    Q_OBJECT
public:
    // The shared settings and actions.
    explicit SettingsTab(QWidget* parent = nullptr);
    SettingsTab(AppSettings& settings, SettingsActions& actions, QWidget* parent = nullptr);
    ~SettingsTab() override;

    // The header the main window puts above the body.
    static QString headerTitle() { return QStringLiteral("Settings"); }
    static QString headerSubtitle() { return QStringLiteral("How widgets behave, look and update"); }
    // Places the main window's tab header above the scrolling body (the tab takes it over).
    void setHeader(QWidget* header);

    // The one button of the Updates group's first row, decided anew on every change.
    struct UpdateButton {
        QString label;
        ButtonStyle style = ButtonStyle::ghost;
        bool enabled = true;
        bool installs = false;  // a click installs the known release; otherwise it checks
        bool operator==(const UpdateButton&) const = default;
    };
    static UpdateButton updateButton(const UpdaterState& updater);
    // The Weather group's Location subtitle for the stored city (empty: the current location): the
    // place used, or what keeps the weather faces from showing any, in their words.
    static QString locationText(const QString& city, WeatherTrouble trouble);
    // The question "Remove All" asks before it removes every widget.
    static AlertRequest removeAllQuestion();

    // The groups shown now, in order.
    QList<SettingsGroup*> groups() const;
    // Reads everything again (what a change of a setting, the widgets, the calendars or the
    // updater does).
    void refresh();

private:
    using Refresher = std::function<void()>;

    SettingsGroup* addGroup(const QString& title);
    SettingsRow* addRow(SettingsGroup* group, SettingsRow* row);

    void buildGeneral();
    void buildAppearance();
    void buildFocusTimer();
    void buildWeather();
    void buildEvents();
    void buildWallpaper();
    void buildWidgets();
    void buildUpdates();
    void buildAbout();

    void setLaunchAtLogin(bool on);
    void saveCity();
    void setCalendarShown(const QString& id, bool shown);
    void confirmRemoveAll();
    SettingsRow* makeAccentRow();
    void rebuildEventRows();

    AppSettings& settings_;
    SettingsActions& actions_;
    QVBoxLayout* outer_;
    QWidget* header_ = nullptr;
    QVBoxLayout* body_;
    QList<SettingsGroup*> groups_;
    std::vector<Refresher> refreshers_;

    bool launchAtLogin_ = false;
    QLineEdit* city_ = nullptr;
    SettingsGroup* appearance_ = nullptr;
    SettingsRow* accentRow_ = nullptr;
    SettingsGroup* events_ = nullptr;
    std::vector<EventCalendar> shownCalendars_;
    std::optional<QString> shownCalendarFolder_;
    QList<QWidget*> eventRows_;
    SettingsGroup* updates_ = nullptr;
};

}  // namespace kb
