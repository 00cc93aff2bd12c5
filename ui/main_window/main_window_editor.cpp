// The project editor, for the projects view's new, import and properties
// commands and for the window's new projects from an address or a file.
#include "ui/main_window/main_window.h"

#include "ui/main_window/main_actions.h"
#include "ui/project_editor/edit_task_dialog.h"
#include "ui/projects/form_tasks.h"

namespace ks {

void TFormKestrow::HostProjectEditor()
{
    m_projectEditor = &ProjectEditorDialogs();
    if (m_projectsView)
        m_projectsView->SetProjectEditor(m_projectEditor);
    RegisterView(TView::ProjectEditor);
}

} // namespace ks
