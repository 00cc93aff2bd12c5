/*
 * Builds the navigation pane: a body widget on top that takes the layout's stretch, then one
 * checkable button per kPages row below it, all in an exclusive button group whose ids are the
 * TNavPage values. A click reaches SetPage through idClicked. SetPage checks the page's button and
 * records the page, and emits pageChanged only when the page changes, so the group and m_page stay
 * in step whether the change comes from a click or from code. SetProjectsView later puts the
 * projects view into the body's slot in the same layout.
 */
#include "ui/main_window/navigation_pane.h"

#include "ui/common/ui_texts.h"

#include <QButtonGroup>
#include <QEvent>
#include <QIcon>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace ks {

namespace {

// One row per page: the button's object name, its caption source text, a theme icon name, and the
// style icon used when the theme has no icon of that name.
struct TPageSpec {
    TNavPage page;
    const char* name;
    const char* caption;
    const char* icon;
    QStyle::StandardPixmap fallback;
};

// AddPageButton looks a row up as kPages[page], so the rows must stay in TNavPage's order: for
// example, the row at index 2 must be Pages.
const TPageSpec kPages[kNavPageCount] = {
    { TNavPage::Welcome, "pnlNavWelcome", QT_TRANSLATE_NOOP("ks::TFormKestrow", "欢迎"), "go-home",
        QStyle::SP_DirHomeIcon },
    { TNavPage::Projects, "pnlNavProjects", QT_TRANSLATE_NOOP("ks::TFormKestrow", "方案"), "folder",
        QStyle::SP_DirIcon },
    { TNavPage::Pages, "pnlNavPages", QT_TRANSLATE_NOOP("ks::TFormKestrow", "页面"), "text-html", QStyle::SP_FileIcon },
    { TNavPage::Downloading, "pnlNavDownloading", QT_TRANSLATE_NOOP("ks::TFormKestrow", "下载"), "folder-download",
        QStyle::SP_ArrowDown },
    { TNavPage::Explore, "pnlNavExplore", QT_TRANSLATE_NOOP("ks::TFormKestrow", "资源管理器"), "system-search",
        QStyle::SP_FileDialogContentsView },
    { TNavPage::LocalFiles, "pnlNavLocalFiles", QT_TRANSLATE_NOOP("ks::TFormKestrow", "本地文件"), "drive-harddisk",
        QStyle::SP_DriveHDIcon },
};

constexpr int kPageIconSize = 24;

// Large buttons across the pane, the current page's one highlighted.
const char* const kButtonStyle = "QPushButton[navPage=\"true\"] { text-align: left; padding: 6px 8px; border: none;"
                                 " border-top: 1px solid palette(mid); }"
                                 "QPushButton[navPage=\"true\"]:checked { background: palette(highlight);"
                                 " color: palette(highlighted-text); font-weight: bold; }"
                                 "QPushButton[navPage=\"true\"]:hover:!checked { background: palette(midlight); }";

} // namespace

TNavigationPane::TNavigationPane(QWidget* parent)
    : QWidget(parent)
    , m_buttons(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("NavigationPane"));
    setStyleSheet(QLatin1String(kButtonStyle));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_body = new QWidget(this);
    m_layout->addWidget(m_body, 1);
    // The body was added first with stretch 1, so it takes the spare height and the buttons sit
    // below it in enum order.
    for (const TPageSpec& spec : kPages)
        AddPageButton(spec.page, *m_layout);
    m_buttons->setExclusive(true);
    // m_page starts as Projects, so that button is checked first; no pageChanged is emitted for
    // this starting page.
    m_pageButtons[static_cast<int>(m_page)]->setChecked(true);
    connect(m_buttons, &QButtonGroup::idClicked, this, [this](int id) { SetPage(static_cast<TNavPage>(id)); });
}

void TNavigationPane::AddPageButton(TNavPage page, QVBoxLayout& layout)
{
    const TPageSpec& spec = kPages[static_cast<int>(page)];
    auto* button = new QPushButton(this);
    button->setObjectName(QLatin1String(spec.name));
    button->setProperty("navPage", true);
    button->setCheckable(true);
    button->setFocusPolicy(Qt::NoFocus);
    // The style's standard icon is the fallback for a theme that lacks the named icon.
    button->setIcon(QIcon::fromTheme(QLatin1String(spec.icon), style()->standardIcon(spec.fallback)));
    button->setIconSize(QSize(kPageIconSize, kPageIconSize));
    SetTexts(button, spec.caption);
    // The welcome page is the start page in the browser, reached from the
    // code only.
    button->setVisible(page != TNavPage::Welcome);
    layout.addWidget(button);
    // The group id is the page's enum value, which idClicked hands back and the constructor's
    // lambda casts back to TNavPage.
    m_buttons->addButton(button, static_cast<int>(page));
    m_pageButtons[static_cast<int>(page)] = button;
}

void TNavigationPane::SetPage(TNavPage page)
{
    QAbstractButton* button = m_pageButtons[static_cast<int>(page)];
    // In the exclusive group, checking this button unchecks the others; setChecked does not emit
    // clicked, so SetPage is not entered again through idClicked.
    if (!button->isChecked())
        button->setChecked(true);
    // Choosing the current page again leaves its button checked but emits nothing.
    if (page == m_page)
        return;
    m_page = page;
    emit pageChanged(page);
}

void TNavigationPane::SetProjectsView(QWidget* view)
{
    view->setParent(this);
    // replaceWidget returns the layout item that held m_body; deleting that item leaves the
    // widget, so the next line deletes the old body. On a second call that old body is the view
    // given before.
    delete m_layout->replaceWidget(m_body, view);
    delete m_body;
    m_body = view;
    view->show();
}

QAbstractButton* TNavigationPane::PageButton(TNavPage page) const
{
    // The Welcome button exists but is hidden, so callers are given no button for it.
    return page == TNavPage::Welcome ? nullptr : m_pageButtons[static_cast<int>(page)];
}

} // namespace ks
