/*
 * Builds the window's central area from two nested QSplitters. A horizontal splitter holds the
 * projects panel, the pages panel, a vertical content splitter and the save-list panel at indexes
 * 0 to 3. The content splitter holds the downloading, local-files, explorer and browser panels at
 * indexes 0 to 3. Each panel is a frame holding a body, which starts as a placeholder note that
 * SetView swaps for the real view. ShowPage and the visibility setters lay sizes out from m_sizes,
 * and splitter drags write them back through RememberWidths and RememberHeights; every index those
 * methods use depends on the order in which the constructor and BuildContent add the panels.
 */
#include "ui/main_window/main_panels.h"

#include "ui/common/ui_texts.h"
#include "ui/main_window/main_actions.h"
#include "ui/main_window/placeholder_panel.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace ks {

namespace {

// The window's size as designed: what the panes share before it is shown.
constexpr int kDesignWidth = 962;
constexpr int kDesignHeight = 600;
// The content area keeps at least this much when the panes beside it are wide.
constexpr int kMinimumContent = 200;

struct TPanelSpec {
    TPanel panel;
    const char* objectName;
    const char* title; // empty: a panel without a title bar
    const char* note; // shown until the view plugs in
};

// Rows are in TPanel order because SpecOf indexes this array by the enum's value, so a new TPanel
// needs its row at the same position. The browser's empty title makes NewPanel leave out its title
// bar.
const TPanelSpec kPanels[kPanelCount] = {
    { TPanel::Projects, "ProjectsPanel", QT_TRANSLATE_NOOP("ks::TFormKestrow", "方案"),
        QT_TRANSLATE_NOOP("ks::TFormKestrow", "方案视图在这个版本中尚不可用。") },
    { TPanel::Pages, "PagesPanel", QT_TRANSLATE_NOOP("ks::TFormKestrow", "页面"),
        QT_TRANSLATE_NOOP("ks::TFormKestrow", "页面列表在这个版本中尚不可用。") },
    { TPanel::Downloading, "DownloadingPanel", QT_TRANSLATE_NOOP("ks::TFormKestrow", "下载"),
        QT_TRANSLATE_NOOP("ks::TFormKestrow", "进度图和连接列表在这个版本中尚不可用。") },
    { TPanel::LocalFiles, "LocalFilesPanel", QT_TRANSLATE_NOOP("ks::TFormKestrow", "本地文件"),
        QT_TRANSLATE_NOOP("ks::TFormKestrow", "本地文件视图在这个版本中尚不可用。") },
    { TPanel::Explorer, "ExplorerPanel", QT_TRANSLATE_NOOP("ks::TFormKestrow", "资源管理器"),
        QT_TRANSLATE_NOOP("ks::TFormKestrow", "资源管理器在这个版本中尚不可用。") },
    { TPanel::Browser, "BrowserPanel", "", QT_TRANSLATE_NOOP("ks::TFormKestrow", "浏览器在这个版本中尚不可用。") },
    { TPanel::SaveList, "SaveListPanel", QT_TRANSLATE_NOOP("ks::TFormKestrow", "保存列表"),
        QT_TRANSLATE_NOOP("ks::TFormKestrow", "保存列表在这个版本中尚不可用。") },
};

// There is no range check: panel must be one of the kPanelCount enum values.
const TPanelSpec& SpecOf(TPanel panel)
{
    return kPanels[static_cast<int>(panel)];
}

// The style sheet is set on the label itself and its selector matches the "panelTitle" object
// name, so it styles only this caption.
QLabel* NewTitle(const char* title, QWidget* parent)
{
    auto* caption = new QLabel(parent);
    SetTexts(caption, title);
    caption->setObjectName(QStringLiteral("panelTitle"));
    caption->setContentsMargins(6, 3, 6, 3);
    caption->setStyleSheet(QStringLiteral(
        "QLabel#panelTitle { background: palette(mid); color: palette(bright-text); font-weight: bold; }"));
    return caption;
}

// A frame with its title above its body; layout() holds both.
QFrame* NewPanel(const TPanelSpec& spec, QWidget* body, QWidget* parent)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(spec.objectName));
    panel->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The browser's spec has an empty title, so no title label is added and its body fills the
    // whole frame.
    if (*spec.title)
        layout->addWidget(NewTitle(spec.title, panel));
    body->setParent(panel);
    // Stretch 1 gives the body all spare height under the fixed-height title, or under the button
    // row that BuildSaveList adds.
    layout->addWidget(body, 1);
    return panel;
}

// Before the splitter has been laid out its sizes can sum to zero, so the design size stands in
// for them. For example, sizes {0,0,0,0} with fallback 962 give 962, and {200,150,612,0} give 962.
int Total(const QList<int>& sizes, int fallback)
{
    const int total = std::accumulate(sizes.begin(), sizes.end(), 0);
    return total > 0 ? total : fallback;
}

} // namespace

// Each page turns on one flag, and the browser is the exception: it shows on every page except
// Downloading. For example, Explore gives explorer and browser, while Projects gives the browser
// alone.
TPageContent ContentOf(TNavPage page)
{
    TPageContent content;
    content.pages = page == TNavPage::Pages;
    content.downloading = page == TNavPage::Downloading;
    content.explorer = page == TNavPage::Explore;
    content.localFiles = page == TNavPage::LocalFiles;
    content.browser = page != TNavPage::Downloading;
    return content;
}

// The adding order fixes the splitter indexes: projects 0, pages 1, content area 2, save list 3.
// ApplyWidths, RememberWidths and setStretchFactor(2, 1) all rely on this order.
TMainPanels::TMainPanels(QMainWindow& window, const TMainActions& actions, const TPaneSizes& sizes)
    : m_sizes(sizes)
{
    m_container = new QSplitter(Qt::Horizontal, &window);
    m_container->setObjectName(QStringLiteral("NavigationContainer"));
    // With collapsing off, a drag cannot shrink a pane to zero width.
    m_container->setChildrenCollapsible(false);

    m_navigation = new TNavigationPane;
    // The projects panel's body is the navigation pane itself; its note goes inside the pane as
    // the projects view.
    m_bodies[static_cast<int>(TPanel::Projects)] = m_navigation;
    m_navigation->SetProjectsView(NewPlaceholder(SpecOf(TPanel::Projects).note, nullptr));
    m_panels[static_cast<int>(TPanel::Projects)] = NewPanel(SpecOf(TPanel::Projects), m_navigation, m_container);
    m_container->addWidget(Panel(TPanel::Projects));
    // The four content panels get m_container as parent here, but BuildContent then adds them to
    // m_content, which reparents them. Only the pages panel is added to the outer splitter in this
    // step.
    for (TPanel panel : { TPanel::Pages, TPanel::Downloading, TPanel::LocalFiles, TPanel::Explorer, TPanel::Browser }) {
        QWidget* body = NewPlaceholder(SpecOf(panel).note, nullptr);
        m_bodies[static_cast<int>(panel)] = body;
        m_panels[static_cast<int>(panel)] = NewPanel(SpecOf(panel), body, m_container);
    }
    m_container->addWidget(Panel(TPanel::Pages));
    BuildContent(*m_container);
    m_container->addWidget(BuildSaveList(m_container, actions));
    // Index 2, the content area, takes any width the window gains or loses on resize.
    m_container->setStretchFactor(2, 1);
    window.setCentralWidget(m_container);

    // A drag records the new sizes in m_sizes, so Sizes() can return them for the settings.
    QObject::connect(m_container, &QSplitter::splitterMoved, m_container, [this] { RememberWidths(); });
    QObject::connect(m_content, &QSplitter::splitterMoved, m_content, [this] { RememberHeights(); });
    // The first ShowPage makes panel visibility match the navigation pane's starting page.
    ShowPage(m_navigation->Page());
}

void TMainPanels::BuildContent(QSplitter& navigation)
{
    m_content = new QSplitter(Qt::Vertical, &navigation);
    m_content->setObjectName(QStringLiteral("ContentArea"));
    m_content->setChildrenCollapsible(false);
    for (TPanel panel : { TPanel::Downloading, TPanel::LocalFiles, TPanel::Explorer, TPanel::Browser })
        m_content->addWidget(Panel(panel));
    // Index 3, the browser, takes any height change of the content area.
    m_content->setStretchFactor(3, 1);
    navigation.addWidget(m_content);
}

// The three save-list commands become text-only buttons below the note. Because setDefaultAction
// is used, each button follows its action's text and enabled state.
QWidget* TMainPanels::BuildSaveList(QWidget* parent, const TMainActions& actions)
{
    const TPanelSpec& spec = SpecOf(TPanel::SaveList);
    QWidget* body = NewPlaceholder(spec.note, nullptr);
    m_bodies[static_cast<int>(TPanel::SaveList)] = body;
    QFrame* panel = NewPanel(spec, body, parent);
    auto* buttons = new QHBoxLayout;
    for (QAction* action : { actions.actSaveListAddToNewPageSaverProject, actions.actSaveListAddToNewProject,
             actions.actSaveListAddToCurrentProject }) {
        auto* button = new QToolButton(panel);
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        buttons->addWidget(button);
    }
    // The static_cast is valid because NewPanel always gives the frame a QVBoxLayout.
    static_cast<QVBoxLayout*>(panel->layout())->addLayout(buttons);
    m_panels[static_cast<int>(TPanel::SaveList)] = panel;
    // The save list starts hidden, and SetSaveListVisible shows it.
    panel->setVisible(false);
    return panel;
}

QWidget* TMainPanels::ContentArea() const
{
    return m_content;
}

// Bodies other than the projects view are swapped in the panel's layout. replaceWidget returns the
// old layout item, which is deleted, and the old body is deleted too. m_bodies then tracks the new
// view, so a later SetView replaces and deletes it in turn.
void TMainPanels::SetView(TPanel panel, QWidget* view)
{
    const int index = static_cast<int>(panel);
    if (panel == TPanel::Projects) {
        m_navigation->SetProjectsView(view);
        return;
    }
    QWidget* old = m_bodies[index];
    view->setParent(Panel(panel));
    delete Panel(panel)->layout()->replaceWidget(old, view);
    delete old;
    m_bodies[index] = view;
    // Changing a widget's parent hides it, so the view has to be shown again here.
    view->show();
}

void TMainPanels::ShowPage(TNavPage page)
{
    const TPageContent content = ContentOf(page);
    QWidget* window = m_container->window();
    // Updates are switched off across the whole window so that several visibility toggles and two
    // resizes paint only once.
    window->setUpdatesEnabled(false);
    Panel(TPanel::Pages)->setVisible(content.pages);
    Panel(TPanel::Downloading)->setVisible(content.downloading);
    Panel(TPanel::Explorer)->setVisible(content.explorer);
    Panel(TPanel::LocalFiles)->setVisible(content.localFiles);
    Panel(TPanel::Browser)->setVisible(content.browser);
    ApplyWidths();
    ApplyHeights();
    window->setUpdatesEnabled(true);
}

void TMainPanels::SetNavigationVisible(bool visible)
{
    Panel(TPanel::Projects)->setVisible(visible);
    ApplyWidths();
}

void TMainPanels::SetSaveListVisible(bool visible)
{
    // isHidden reads the widget's own flag, so the test works before the window is shown. Repeated
    // calls with the same value return before the sizes are applied again.
    if (visible == !Panel(TPanel::SaveList)->isHidden())
        return;
    m_sizes.saveListVisible = visible;
    Panel(TPanel::SaveList)->setVisible(visible);
    ApplyWidths();
}

// Hidden panes take no width; the content area gets what is left.
void TMainPanels::ApplyWidths()
{
    const auto width = [this](TPanel panel, int remembered) { return Panel(panel)->isHidden() ? 0 : remembered; };
    const int nav = width(TPanel::Projects, m_sizes.navWidth);
    const int pages = width(TPanel::Pages, m_sizes.pagesWidth);
    const int task = width(TPanel::SaveList, m_sizes.taskWidth);
    const int total = Total(m_container->sizes(), kDesignWidth);
    m_container->setSizes({ nav, pages, std::max(total - nav - pages - task, kMinimumContent), task });
}

// On the downloading page that panel takes the whole height. Otherwise the browser takes what the
// shown local-files and explorer panels leave, never less than 200. For example, a total of 600
// with explorer 250 and local files hidden gives {0, 0, 250, 350}.
void TMainPanels::ApplyHeights()
{
    const int total = Total(m_content->sizes(), kDesignHeight);
    if (!Panel(TPanel::Downloading)->isHidden()) {
        m_content->setSizes({ total, 0, 0, 0 });
        return;
    }
    const int local = Panel(TPanel::LocalFiles)->isHidden() ? 0 : m_sizes.localFilesHeight;
    const int explorer = Panel(TPanel::Explorer)->isHidden() ? 0 : m_sizes.exploreHeight;
    m_content->setSizes({ 0, local, explorer, std::max(total - local - explorer, kMinimumContent) });
}

// Only shown panes record their width, so the zero width of a hidden pane never overwrites its
// remembered value. The content area's width is not stored because ApplyWidths derives it.
void TMainPanels::RememberWidths()
{
    const QList<int> sizes = m_container->sizes();
    if (!Panel(TPanel::Projects)->isHidden())
        m_sizes.navWidth = sizes[0];
    if (!Panel(TPanel::Pages)->isHidden())
        m_sizes.pagesWidth = sizes[1];
    if (!Panel(TPanel::SaveList)->isHidden())
        m_sizes.taskWidth = sizes[3];
}

// The downloading and browser heights are not stored: ApplyHeights gives them the remainder.
void TMainPanels::RememberHeights()
{
    const QList<int> sizes = m_content->sizes();
    if (!Panel(TPanel::LocalFiles)->isHidden())
        m_sizes.localFilesHeight = sizes[1];
    if (!Panel(TPanel::Explorer)->isHidden())
        m_sizes.exploreHeight = sizes[2];
}

} // namespace ks
