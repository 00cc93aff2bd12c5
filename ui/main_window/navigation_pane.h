// ui/main_window/navigation_pane.h — the navigation pane of the projects
// panel: the projects tree on top (the projects view, or a note while it
// does not exist) and below it one large button per page. The page chosen
// decides what the window's content area shows (TMainPanels::ShowPage);
// the tree stays in view on every page.
//
//   TNavigationPane pane;
//   connect(&pane, &TNavigationPane::pageChanged, ...);
//   pane.SetPage(TNavPage::Downloading);   // as a click on "下载" does
//
// The Welcome page has no button: it is reached only from the code.
#pragma once

#include <QWidget>

#include <array>

class QAbstractButton;
class QButtonGroup;
class QVBoxLayout;

namespace ks {

enum class TNavPage { Welcome, Projects, Pages, Downloading, Explore, LocalFiles };
inline constexpr int kNavPageCount = 6;

class TNavigationPane : public QWidget {
    Q_OBJECT

public:
    explicit TNavigationPane(QWidget* parent = nullptr);

    TNavPage Page() const { return m_page; }
    // Emits pageChanged when page is not the current one.
    void SetPage(TNavPage page);
    // The projects view takes the place of the note above the buttons.
    void SetProjectsView(QWidget* view);
    // The button of a page ("pnlNavProjects" ...); null for Welcome.
    QAbstractButton* PageButton(TNavPage page) const;

signals:
    void pageChanged(ks::TNavPage page);

private:
    void AddPageButton(TNavPage page, QVBoxLayout& layout);

    TNavPage m_page = TNavPage::Projects;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_body = nullptr;
    QButtonGroup* m_buttons = nullptr;
    std::array<QAbstractButton*, kNavPageCount> m_pageButtons {};
};

} // namespace ks
