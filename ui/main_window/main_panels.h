// ui/main_window/main_panels.h — the main window's panels below its bars:
// the projects panel with the navigation pane, the pages pane, the content
// area (now downloading, local files, explorer, browser) and the save list,
// each with a note in it until its view plugs in (SetView). The page of the
// navigation pane decides which of them show (ContentOf).
//
//   TMainPanels panels(window, actions, LoadPaneSizes());
//   panels.ShowPage(TNavPage::Explore);          // explorer above the browser
//   panels.SetView(TPanel::Browser, browser);    // the note makes way
//   SavePaneSizes(panels.Sizes());
#pragma once

#include "ui/main_window/navigation_pane.h"
#include "ui/main_window/pane_sizes.h"

#include <array>

class QMainWindow;
class QSplitter;
class QWidget;

namespace ks {

class TMainActions;

enum class TPanel { Projects, Pages, Downloading, LocalFiles, Explorer, Browser, SaveList };
inline constexpr int kPanelCount = 7;

// What the content area shows while a page is active.
struct TPageContent {
    bool pages = false; // the pages pane, left of the content
    bool downloading = false; // alone: progress graph and connections
    bool explorer = false; // above the browser
    bool localFiles = false; // above the browser
    bool browser = true;

    bool operator==(const TPageContent&) const = default;
};
TPageContent ContentOf(TNavPage page);

class TMainPanels {
public:
    // Makes the panels the window's central widget; the save list's buttons
    // run the save-list commands of actions.
    TMainPanels(QMainWindow& window, const TMainActions& actions, const TPaneSizes& sizes);
    TMainPanels(const TMainPanels&) = delete;
    TMainPanels& operator=(const TMainPanels&) = delete;

    TNavigationPane& Navigation() const { return *m_navigation; }
    // The titled panel (the browser's has no title); its body is the view.
    QWidget* Panel(TPanel panel) const { return m_panels[static_cast<int>(panel)]; }
    // The splitter of the now-downloading, local-files, explorer and browser panels.
    QWidget* ContentArea() const;
    // The view of a panel in place of its note (the projects view goes into
    // the navigation pane).
    void SetView(TPanel panel, QWidget* view);

    // Shows the panels of page (ContentOf), at their remembered sizes.
    void ShowPage(TNavPage page);
    void SetNavigationVisible(bool visible);
    void SetSaveListVisible(bool visible);
    // The sizes as the user left them, for the settings.
    TPaneSizes Sizes() const { return m_sizes; }

private:
    void BuildContent(QSplitter& navigation);
    QWidget* BuildSaveList(QWidget* parent, const TMainActions& actions);
    void ApplyWidths();
    void ApplyHeights();
    void RememberWidths();
    void RememberHeights();

    TPaneSizes m_sizes;
    QSplitter* m_container = nullptr;
    QSplitter* m_content = nullptr;
    TNavigationPane* m_navigation = nullptr;
    std::array<QWidget*, kPanelCount> m_panels {};
    std::array<QWidget*, kPanelCount> m_bodies {};
};

} // namespace ks
