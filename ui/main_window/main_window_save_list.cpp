// The save list in the main window's save-list panel, and the commands that
// hand pages to projects: the browser's page or the save list's addresses
// to a new or the current page-saver project, or to a crawl project through
// the projects view.
#include "ui/main_window/main_window.h"

#include "engine/app/app_context.h"
#include "engine/core/version.h"
#include "engine/project/project.h"
#include "ui/browser/bottom_strip.h"
#include "ui/browser/copy_scheme.h"
#include "ui/browser/frame_browser.h"
#include "ui/main_window/main_panels.h"
#include "ui/page_saver/page_saver_dialog.h"
#include "ui/projects/form_tasks.h"
#include "ui/save_list/page_links_frame.h"
#include "ui/save_list/page_source.h"
#include "ui/save_list/save_list_model.h"
#include "ui/save_list/url_list_form.h"

#include <QWebEnginePage>
#include <QWebEngineProfile>

namespace ks {
namespace {

std::string MakerLabel()
{
    const std::string version = App().Version();
    return ProductName() + " " + (version.empty() ? ProductVersion() : version);
}

} // namespace

// What the window keeps of its save list.
class TSaveListHost : public QObject {
public:
    TSaveListHost(TframeBrowser& browser, QObject* parent)
        : QObject(parent)
        , source(browser)
    {
    }
    TFrameBrowserSource source;
    TformURLList* list = nullptr; // in the save-list panel, owned by it
};

// The browser strip's "Links" view: the current page's frames and links,
// read again each time the view is shown or the page changes under it.
void TFormKestrow::HostPageLinks()
{
    auto* links = new TframePageLinks;
    links->SetSource(&m_saveList->source);
    TBrowserBottomStrip& strip = m_browser->Strip();
    strip.SetLinksPane(links);
    const auto refresh = [links, &strip] {
        if (strip.Current() == TBrowserBottomStrip::Links)
            links->Refresh();
    };
    connect(&strip, &TBrowserBottomStrip::viewChanged, links, refresh);
    connect(m_browser, &TframeBrowser::loadFinished, links, refresh);
    connect(m_browser, &TframeBrowser::currentPageChanged, links, refresh);
}

void TFormKestrow::HostSaveList()
{
    m_saveList = new TSaveListHost(*m_browser, this);
    auto* list = new TformURLList;
    list->SetSource(&m_saveList->source);
    m_saveList->list = list;
    m_panels->SetView(TPanel::SaveList, list);
    connect(list, &TformURLList::countChanged, this, [this] { UpdateActions(); });
    connect(m_browser, &TframeBrowser::currentPageChanged, this, [this] { UpdateActions(); });
    connect(m_browser, &TframeBrowser::loadFinished, this, [this] { UpdateActions(); });
    // Links clicked with Ctrl in the browser are gathered here.
    connect(m_browser, &TframeBrowser::linkCollected, list, &TformURLList::AddUrlToList);
    HostPageLinks();

    TMainActions& a = *m_actions;
    connect(a.actSaveListAddPage, &QAction::triggered, this, [this] {
        m_actions->actSaveList->setChecked(true);
        m_saveList->list->AddCurrentPage();
        UpdateActions();
    });
    connect(a.actAddPageToNewPageSaverProject, &QAction::triggered, this,
        [this] { OpenPageSaver({ m_saveList->source.CurrentUrl() }, m_saveList->source.CurrentTitle(), {}, false); });
    connect(a.actAddPageToCurrentProject, &QAction::triggered, this,
        [this] { AddToCurrentProject({ m_saveList->source.CurrentUrl() }, m_saveList->source.CurrentTitle(), false); });
    connect(a.actSaveListAddToNewPageSaverProject, &QAction::triggered, this, [this] {
        const TSaveListModel& model = m_saveList->list->Model();
        if (model.Count() > 0)
            OpenPageSaver(model.Addresses(), model.Row(0).title, {}, true);
    });
    connect(a.actSaveListAddToCurrentProject, &QAction::triggered, this, [this] {
        const TSaveListModel& model = m_saveList->list->Model();
        if (model.Count() > 0)
            AddToCurrentProject(model.Addresses(), model.Row(0).title, true);
    });
    connect(a.actSaveListAddToNewProject, &QAction::triggered, this, [this] {
        TSaveListModel& model = m_saveList->list->Model();
        if (model.Count() > 0 && m_projectsView && m_projectsView->NewProject(model.Addresses()))
            model.Clear();
    });
    RegisterView(TView::SaveList);
    RegisterView(TView::PageSaver);
}

TformURLList* TFormKestrow::SaveList() const
{
    return m_saveList ? m_saveList->list : nullptr;
}

void TFormKestrow::AddToCurrentProject(const QStringList& addresses, const QString& title, bool fromSaveList)
{
    const std::shared_ptr<TKSTask> active = App().ActiveTask();
    if (!active || addresses.isEmpty())
        return;
    if (active->IsPageSaverProject) {
        OpenPageSaver(addresses, title, QString::fromStdString(active->FileName), fromSaveList);
        return;
    }
    if (m_projectsView && m_projectsView->EditProject(addresses) && fromSaveList)
        m_saveList->list->Model().Clear();
}

void TFormKestrow::OpenPageSaver(
    const QStringList& addresses, const QString& title, const QString& projectFile, bool fromSaveList)
{
    if (addresses.isEmpty() || EngineBusy())
        return;
    TPageSaverRequest request;
    request.addresses = addresses;
    request.title = title;
    request.projectFile = projectFile;
    request.insertPageInfo = App().InsertPageInfo();
    request.nameAndVersion = QString::fromStdString(MakerLabel());
    request.homeAddress = QString::fromStdString(HomeAddress());
    QWebEnginePage* page = m_saveList->source.Page();
    TdlgPageSaverProject dialog(request, page ? page->profile() : nullptr, this);
    dialog.exec();
    // Only what this dialog saved leaves the save list: the browser's page
    // saved alone leaves the list as it was, a page that failed stays in it.
    if (fromSaveList && !dialog.SavedAddresses().isEmpty())
        m_saveList->list->Model().RemoveAddresses(dialog.SavedAddresses());
    // A project exists once a page was saved into it.
    if (!dialog.SavedAddresses().isEmpty() && m_projectsView)
        m_projectsView->SelectPath(dialog.ProjectFile());
    UpdateActions();
}

void TFormKestrow::UpdateSaveListActions()
{
    if (!m_saveList)
        return;
    TMainActions& a = *m_actions;
    const QString url = m_saveList->source.CurrentUrl();
    const bool pageSaveable = !url.isEmpty() && !IsStoredPageAddress(url);
    const std::shared_ptr<TKSTask> active = App().ActiveTask();
    const bool running = active && active->IsRunning();
    const bool listed = m_saveList->list->Model().Count() > 0;
    const bool busy = EngineBusy();
    a.actAddPageToNewPageSaverProject->setEnabled(pageSaveable && !running && !busy);
    a.actAddPageToCurrentProject->setEnabled(pageSaveable && active != nullptr && !busy);
    a.actSaveListAddPage->setEnabled(pageSaveable);
    a.actSaveListAddToNewProject->setEnabled(listed && !busy);
    a.actSaveListAddToCurrentProject->setEnabled(listed && active != nullptr && !busy);
    a.actSaveListAddToNewPageSaverProject->setEnabled(listed && !busy);
}

} // namespace ks
