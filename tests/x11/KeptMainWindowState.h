#pragma once
// What a test changes when it brings up the main window through the program's own paths (a theme
// file handed over, as by a later launch), put back when the test's scope ends: the links the
// shell uses, the tab and section shown, and the themes imported on the way.
#include "main/themes/ThemeStore.h"
#include "main/widgets/StatusMenu.h"
#include "main/window/MainWindowModel.h"

#include <algorithm>
#include <vector>

namespace kb::test {

class KeptMainWindowState {
public:
    KeptMainWindowState()
        : links_(ShellLinks::shared()),
          tab_(MainWindowModel::shared().tab()),
          section_(MainWindowModel::shared().themesSection()),
          saved_(ThemeStore::shared().themes()) {}
    ~KeptMainWindowState() {
        ShellLinks::shared() = links_;
        MainWindowModel& model = MainWindowModel::shared();
        model.setTab(tab_);
        model.setThemesSection(section_);
        for (const SavedTheme& t : std::vector<SavedTheme>(ThemeStore::shared().themes()))
            if (std::none_of(saved_.begin(), saved_.end(), [&](const SavedTheme& s) { return s.id == t.id; }))
                ThemeStore::shared().remove(t.id);
    }
    KeptMainWindowState(const KeptMainWindowState&) = delete;
    KeptMainWindowState& operator=(const KeptMainWindowState&) = delete;

private:
    ShellLinks links_;
    MainTab tab_;
    ThemesSection section_;
    std::vector<SavedTheme> saved_;
};

}  // namespace kb::test
