// The local files view in the main window's local-files panel: it shows the
// page chosen in the pages list, else the selected project's folder, each
// time the navigation pane turns to it, and its files open in the window's
// browser.
#include "ui/main_window/main_window.h"

#include "engine/app/app_context.h"
#include "engine/project/project.h"
#include "ui/browser/frame_browser.h"
#include "ui/local_files/local_files_view.h"
#include "ui/main_window/main_panels.h"
#include "ui/main_window/navigation_pane.h"
#include "ui/project_pages/project_pages_frame.h"

#include <QUrl>

namespace ks {

void TFormKestrow::HostLocalFiles()
{
    auto* view = new TFormPersonalIntranet(QString::fromStdString(App().MyWebsitesFolder()));
    m_panels->SetView(TPanel::LocalFiles, view);
    connect(view, &TFormPersonalIntranet::openFile, this,
        [this](const QString& file) { m_browser->Navigate(QUrl::fromLocalFile(file).toString()); });
    connect(&m_panels->Navigation(), &TNavigationPane::pageChanged, view, [this, view](TNavPage page) {
        if (page == TNavPage::LocalFiles)
            view->ShowPath(LocalFilesPath());
    });
}

// The page chosen in the pages list, else the selected project's folder,
// else nothing (the sites folder).
QString TFormKestrow::LocalFilesPath() const
{
    if (const auto* pages = m_panels->Panel(TPanel::Pages)->findChild<TframeProjectPages*>()) {
        if (const QString file = pages->CurrentLocalFile(); !file.isEmpty())
            return file;
    }
    if (const std::shared_ptr<TKSTask> task = App().SelectedTask())
        return QString::fromStdString(task->Destination);
    return {};
}

} // namespace ks
