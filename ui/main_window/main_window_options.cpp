// The options dialog, opened from the window's command. What it writes
// reaches the engine at once: the workers read the settings at each turn.
#include "ui/main_window/main_window.h"

#include "ui/dialogs/options_dialog.h"
#include "ui/main_window/main_actions.h"

#include <QAction>

namespace ks {

void TFormKestrow::HostOptions()
{
    connect(m_actions->actOptions, &QAction::triggered, this, [this] {
        TdlgOptions dialog(this);
        dialog.exec();
    });
    RegisterView(TView::Options);
}

} // namespace ks
