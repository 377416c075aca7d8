#pragma once
// The main window's content: a 200-point sidebar (the application's name and version, one row per
// tab, the update pill, "Edit & Move" and the menu of what the quick menu offers), a one-point
// rule, and the selected tab's view filling the rest. Only the selected tab's view exists;
// switching tabs builds the new one afresh. In a snapshot the tab stands at its full height from the
// top, its scroll areas unrolled, and whatever lies below the window's bottom is cut off.
#include "main/settings/Controls.h"
#include "main/window/MainWindowModel.h"

#include <QWidget>
#include <optional>

namespace kb {

class Updater;

class SidebarRow : public ViewControl {
    Q_OBJECT
public:
    SidebarRow(MainTab tab, std::function<bool()> selected, std::function<void()> action, QWidget* parent = nullptr);
    view::View look() const override;
    MainTab tab() const { return tab_; }

protected:
    void activate() override;

private:
    MainTab tab_;
    std::function<bool()> selected_;
    std::function<void()> action_;
};

// Shown while a newer release is known; "Updating…" and disabled while the updater works.
class UpdatePill : public ViewControl {
    Q_OBJECT
public:
    explicit UpdatePill(Updater& updater, QWidget* parent = nullptr);
    view::View look() const override;
    // Shows, hides and enables the pill as the updater stands now.
    void follow();

protected:
    void activate() override;

private:
    Updater& updater_;
};

class Sidebar : public QWidget {
    Q_OBJECT
public:
    Sidebar(MainWindowModel& model, Updater& updater, QWidget* parent = nullptr);
    std::vector<SidebarRow*> rows() const { return rows_; }
    UpdatePill* updatePill() const { return pill_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::vector<SidebarRow*> rows_;
    UpdatePill* pill_ = nullptr;
};

class MainView : public QWidget {
    Q_OBJECT
public:
    explicit MainView(MainWindowModel& model, QWidget* parent = nullptr);
    Sidebar* sidebar() const { return sidebar_; }
    // The selected tab's view.
    QWidget* tabView() const { return tabView_; }

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void showTab();
    void placeUnrolled();
    MainWindowModel& model_;
    Sidebar* sidebar_ = nullptr;
    QWidget* tabArea_ = nullptr;
    QWidget* tabView_ = nullptr;
};

}  // namespace kb
