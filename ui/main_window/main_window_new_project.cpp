// The new-project wizard, opened by a template of the Save-web menu for the
// page the browser shows. A local page (an offline copy) is no address to
// start from: the wizard then asks for one.
#include "ui/main_window/main_window.h"

#include "engine/app/app_context.h"
#include "ui/browser/copy_scheme.h"
#include "ui/browser/frame_browser.h"
#include "ui/dialogs/new_project_dialog.h"

namespace ks {

void TFormKestrow::HostNewProjectWizard()
{
    connect(this, &TFormKestrow::saveWebTemplateChosen, this, &TFormKestrow::OpenNewProjectWizard);
    RegisterView(TView::NewProjectWizard);
}

void TFormKestrow::OpenNewProjectWizard(const QString& templateFile)
{
    QString address = m_browser->CurrentLocation();
    QString title = m_browser->CurrentTitle();
    if (IsStoredPageAddress(address)) {
        address.clear();
        title.clear();
    }
    TdlgNewProject wizard(address, title, templateFile, this);
    // A login made in the tab goes on in the project (its own site's cookies only).
    if (!address.isEmpty())
        wizard.SetBrowserCookies([this] { return m_browser->Cookies(); });
    if (wizard.exec() != QDialog::Accepted)
        return;
    // The new project becomes the selected one, as one made from an address
    // does; not while a stop or a pass holds the active project.
    if (!EngineBusy())
        App().SelectTask(wizard.ProjectFile().toStdString());
    ShowNewProject(wizard.ProjectFile().toStdString());
}

} // namespace ks
