/*
 * Maps each edit mode to its caption, translated in the ks::TFormTasks context, the same context
 * in which the header's caption constants are marked.
 */
#include "ui/projects/project_editor.h"

#include <QCoreApplication>

namespace ks {

QString ProjectEditCaption(TProjectEditMode mode)
{
    switch (mode) {
    case TProjectEditMode::NewProject:
        return QCoreApplication::translate("ks::TFormTasks", kNewProjectCaption);
    case TProjectEditMode::ImportedCopy:
        return QCoreApplication::translate("ks::TFormTasks", kImportProjectCaption);
    case TProjectEditMode::AddAddresses:
        return QCoreApplication::translate("ks::TFormTasks", kEditProjectCaption);
    case TProjectEditMode::Properties:
        break;
    }
    // Reached for Properties and for any value outside the four enumerators.
    return {};
}

} // namespace ks
