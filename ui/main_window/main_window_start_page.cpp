// The program's start page in the window's browser: the start command
// ("开始"), the hidden Welcome page of the navigation pane, and the page the
// browser opens once the window has started ("Start MyKestrow" setting:
// the start page, otherwise an empty page).
#include "ui/main_window/main_window.h"

#include "engine/app/app_context.h"
#include "ui/browser/frame_browser.h"
#include "ui/main_window/main_actions.h"
#include "ui/main_window/program_start_page.h"

#include <QAction>

namespace ks {

void TFormKestrow::HostStartPage()
{
    connect(m_actions->actLinksStart, &QAction::triggered, this, &TFormKestrow::ShowStartPage);
}

void TFormKestrow::ShowStartPage()
{
    m_browser->Navigate(ProgramStartPage());
}

void TFormKestrow::OpenStartupPage()
{
    if (App().GetStartMyKestrow())
        ShowStartPage();
    else
        m_browser->Navigate(QString::fromLatin1(kBlankPage));
}

} // namespace ks
