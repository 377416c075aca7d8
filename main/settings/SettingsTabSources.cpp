// The Weather, Events and Wallpaper groups of the Settings tab.
#include "main/core/AppSettings.h"
#include "main/core/base/OutsideText.h"
#include "main/services/WeatherService.h"
#include "main/settings/AppPalette.h"
#include "main/settings/Controls.h"
#include "main/settings/SettingsActions.h"
#include "main/settings/SettingsGroup.h"
#include "main/settings/SettingsTab.h"
#include "main/settings/SettingsTabPieces.h"
#include "platform/view/Layout.h"

#include <QDir>
#include <QLineEdit>
#include <QPainter>

namespace kb {

namespace {
// The city field: a sunken well with a hairline, as the pickers have.
class CityField : public QLineEdit {
public:
    CityField() {
        setObjectName(QStringLiteral("city"));
        setPlaceholderText(QStringLiteral("City"));
        // Caps typed and pasted text alike, so the stored city name has a bounded length.
        setMaxLength(kNameMaxLength);
        setAccessibleName(QStringLiteral("City"));
        setFrame(false);
        setFont(uiFont(12).qfont(12));
        setTextMargins(10, 0, 10, 0);
        setFixedSize(130, 28);
        // This and the transparent Base colour below keep the line edit from painting over the
        // well that paintEvent() draws first.
        setAttribute(Qt::WA_TranslucentBackground);
        QPalette pal = palette();
        pal.setColor(QPalette::Base, Qt::transparent);
        pal.setColor(QPalette::Text, AppPalette::text());
        pal.setColor(QPalette::PlaceholderText, AppPalette::tertiary());
        pal.setColor(QPalette::Highlight, AppPalette::accent());
        pal.setColor(QPalette::HighlightedText, AppPalette::ink());
        setPalette(pal);
    }

protected:
    // Draws the well and its hairline first, then lets the line edit put text, cursor and
    // selection on top. The inner block ends the painter before the base class opens its own,
    // since a widget takes only one active painter at a time.
    void paintEvent(QPaintEvent* e) override {
        {
            QPainter p(this);
            view::render(view::roundedRectangle(8).fill(AppPalette::well()).overlay(view::roundedRectangle(8).strokeBorder(AppPalette::stroke(), 1)),
                         p, QSizeF(size()));
        }
        QLineEdit::paintEvent(e);
    }
};

// Where the events service looks for calendar files, the home folder written as "~".
QString noCalendarsText(QString folder) {
    // The slash after the home path makes the match end at a whole folder name: with home
    // /home/me, /home/me/Calendars becomes ~/Calendars, while /home/mel/Calendars stays as it is.
    // A home of one character, the bare root, is not shortened.
    const QString home = QDir::homePath();
    if (home.size() > 1 && folder.startsWith(home + QLatin1Char('/'))) folder = QLatin1Char('~') + folder.mid(home.size());
    return QStringLiteral("No calendar files found. Kestrelboard reads the .ics files in %1 and Evolution's local calendars.")
        .arg(folder);
}

// The button has a symbol and no words, so the help text serves both as its tooltip and as the
// name a screen reader speaks.
Button* symbolButton(const QString& symbol, const QString& help, std::function<void()> action) {
    auto* b = new Button({QString(), symbol}, ButtonStyle::ghost, std::move(action));
    b->setAccessibleName(help);
    b->setToolTip(help);
    return b;
}

}  // namespace

using settingsTab::controls;
using settingsTab::picker;

// The row callbacks hold references to the settings and the actions and read them again on each
// call, so both objects must outlive the rows.
void SettingsTab::buildWeather() {
    SettingsGroup* g = addGroup(QStringLiteral("Weather"));
    AppSettings& s = settings_;
    SettingsActions& a = actions_;
    city_ = new CityField;
    city_->setText(s.weatherCity());
    // Return and the Set button both end in saveCity(). Text typed without either stays in the
    // field and is not stored.
    connect(city_, &QLineEdit::returnPressed, this, &SettingsTab::saveCity);
    auto* set = new Button({QStringLiteral("Set"), {}}, ButtonStyle::ghost, [this] { saveCity(); });
    // An empty city stands for the current location, so clearing the field and saving it is all
    // this button has to do.
    auto* here = symbolButton(QStringLiteral("location.fill"), QStringLiteral("Use current location"), [this] {
        city_->clear();
        saveCity();
    });
    // The subtitle names the stored place, never the text being typed.
    addRow(g, new SettingsRow([] { return QStringLiteral("Location"); },
                              [&s, &a]() -> std::optional<QString> { return locationText(s.weatherCity(), a.weatherTrouble()); },
                              controls({city_, set, here})));
    PillPicker* units = picker<bool>([&s] { return s.useFahrenheit(); },
                                     [&s, &a](const bool& v) {
                                         // Store first, then refresh: a refresh that reads the
                                         // unit must find the new one.
                                         s.setUseFahrenheit(v);
                                         a.refreshWeather(true);
                                     },
                                     {{false, QStringLiteral("°C")}, {true, QStringLiteral("°F")}}, QStringLiteral("Units"), 110);
    addRow(g, new SettingsRow(QStringLiteral("Units"), std::nullopt, units, false));
}

// Words the Location subtitle from the stored city and the last trouble. With "Oslo" stored, a
// leftover locationOff falls through to "Using Oslo"; with no city, a leftover cityNotFound gives
// "Using your current location". The two service troubles return their sentence for either kind of
// place.
QString SettingsTab::locationText(const QString& city, WeatherTrouble trouble) {
    // A trouble of the other kind of place is from before the setting changed; a failing service
    // fails every place alike.
    const bool here = city.isEmpty();
    switch (trouble) {
    case WeatherTrouble::locationOff:
    case WeatherTrouble::locationFailed:
        if (here) return WeatherService::troubleSentence(trouble) + QStringLiteral(" Set a city to see its weather.");
        break;
    case WeatherTrouble::cityNotFound:
        if (!here) return WeatherService::troubleSentence(trouble, city) + QStringLiteral(" Try another name.");
        break;
    case WeatherTrouble::unreachable:
    case WeatherTrouble::serviceFailed: return WeatherService::troubleSentence(trouble);
    case WeatherTrouble::none: break;
    }
    return here ? QStringLiteral("Using your current location") : QStringLiteral("Using ") + city;
}

// "  Oslo " is stored as "Oslo", and a field of nothing but spaces is stored as empty, which means
// the current location.
void SettingsTab::saveCity() {
    // The field keeps what was typed; the store gets it without the spaces around it.
    settings_.setWeatherCity(city_->text().trimmed());
    actions_.refreshWeather(false);
}

void SettingsTab::buildEvents() {
    // The group must be set before rebuildEventRows(), which adds its rows to it.
    events_ = addGroup(QStringLiteral("Events"));
    rebuildEventRows();
    // Compares the actions' present answers with the copies taken at the last rebuild, so the rows
    // are replaced only when something differs. The folder counts too, because the row for an
    // empty list names it.
    refreshers_.push_back([this] {
        if (actions_.calendars() != shownCalendars_ || actions_.calendarFolder() != shownCalendarFolder_) rebuildEventRows();
    });
}

void SettingsTab::rebuildEventRows() {
    // Rows may go while one of their switches is still handling its click: let it finish first.
    for (QWidget* row : eventRows_) {
        // deleteLater() waits for the event loop, so the old row is hidden now; otherwise it would
        // stand beside the new ones until then.
        row->hide();
        row->deleteLater();
    }
    eventRows_.clear();
    // Both copies are taken before the early return below, so an empty list is also remembered as
    // shown and the refresher does not rebuild it again.
    shownCalendars_ = actions_.calendars();
    shownCalendarFolder_ = actions_.calendarFolder();
    if (shownCalendars_.empty()) {
        // Once the service has looked and found nothing, the row says where calendars go.
        const QString subtitle = shownCalendarFolder_ ? noCalendarsText(*shownCalendarFolder_)
                                                      : QStringLiteral("Add an Events widget, which reads your calendar files, to choose calendars");
        eventRows_ << addRow(events_, new SettingsRow(QStringLiteral("Calendars"), subtitle, nullptr, false));
        return;
    }
    for (size_t i = 0; i < shownCalendars_.size(); ++i) {
        const EventCalendar& c = shownCalendars_[i];
        // The callbacks get their own copies of id and colour. The reference c points into
        // shownCalendars_, which the next rebuild replaces while the old rows still await
        // deletion.
        const QString id = c.id;
        const QColor color = c.color;
        auto* dot = new ViewLabel([color] { return view::circle().fill(color).frame(9, 9); });
        auto* toggle = new Switch([this, id] { return !settings_.excludedCalendars().contains(id); },
                                  [this, id](bool on) { setCalendarShown(id, on); }, c.title);
        // The last argument is true while another calendar follows: for three calendars it is
        // true, true, false.
        auto* row = new SettingsRow(c.title, std::nullopt, controls({dot, toggle}, 10), i + 1 < shownCalendars_.size());
        row->setProperty("kb.calendar", id);
        eventRows_ << addRow(events_, row);
    }
}

// What is stored is the list of hidden calendars, so one that has never been switched, such as a
// newly found file, is shown. Switching on removes every copy of the id, so a duplicate cannot
// keep the calendar hidden.
void SettingsTab::setCalendarShown(const QString& id, bool shown) {
    QStringList excluded = settings_.excludedCalendars();
    if (shown) excluded.removeAll(id);
    else excluded.append(id);
    // The new list is stored before the reload, so that events are read again under the new
    // choice.
    settings_.setExcludedCalendars(excluded);
    actions_.reloadEvents();
}

void SettingsTab::buildWallpaper() {
    SettingsGroup* g = addGroup(QStringLiteral("Wallpaper"));
    AppSettings& s = settings_;
    SettingsActions& a = actions_;
    // A chosen interval counts from the choice, not from the last shuffle.
    PillPicker* every = picker<int>([&s] { return s.wallpaperShuffleMinutes(); },
                                    [&s, &a](const int& v) {
                                        s.setWallpaperShuffleMinutes(v);
                                        a.shuffleIntervalChosen();
                                    },
                                    {{0, QStringLiteral("Off")}, {15, QStringLiteral("15 m")}, {60, QStringLiteral("1 h")},
                                     {1440, QStringLiteral("1 d")}},
                                    QStringLiteral("Shuffle wallpaper"), 200);
    // The button beside the picker shuffles once and leaves the stored interval alone.
    addRow(g, new SettingsRow(QStringLiteral("Shuffle wallpaper"), QStringLiteral("Rotate between theme wallpapers and your own"),
                              controls({every, symbolButton(QStringLiteral("shuffle"), QStringLiteral("Shuffle now"),
                                                          [&a] { a.shuffleWallpaperNow(); })}),
                              false));
}

}  // namespace kb
