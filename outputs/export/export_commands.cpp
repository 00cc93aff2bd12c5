/*
 * Works out which export commands can run: creating help and packing a Zip depend on the selected
 * project alone, opening help on the active project's help file existing, with a hint naming that
 * file's path.
 */
#include "outputs/export/export_commands.h"

#include "content/file_utils.h"
#include "engine/project/project.h"
#include "outputs/export/help_export.h"

#include <QtGlobal>

namespace ks {

TExportCommandStates ExportCommandStates(const TKSTask* selected, const TKSTask* active)
{
    TExportCommandStates states;
    const bool exportable = selected && (selected->IsPageSaverProject || selected->PagesSaved > 0);
    states.htmlHelpCreateEnabled = exportable;
    states.zipEnabled = exportable;
    if (active) {
        const std::string chm = HtmlHelpFilePath(*active);
        if (FileExists(chm)) {
            states.htmlHelpOpenEnabled = true;
            states.htmlHelpOpenHint = QT_TRANSLATE_NOOP("ks::EngineTexts", "打开 HTML 帮助文件 (") + chm + ")";
        }
    }
    return states;
}

} // namespace ks
