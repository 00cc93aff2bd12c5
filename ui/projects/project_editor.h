// ui/projects/project_editor.h — TProjectEditor, where the projects view asks
// the user to confirm or change a project: a new one, an imported copy, or
// the selected project with addresses to add. The project editor dialog
// implements it; until one is installed the view falls back on the default
// template (new), saves the imported copy as it is (import), and only tells
// the host (properties).
//
//   class TdlgEditTask : public QDialog, public TProjectEditor { ... };
//   view.SetProjectEditor(&editor);
//   TProjectEditResult r = editor.Edit(task, { TProjectEditMode::NewProject }, window);
//   if (r.confirmed) ...   // the editor saved the project (r.saved)
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace ks {

class TKSTask;

inline constexpr const char* kNewProjectCaption = QT_TRANSLATE_NOOP("ks::TFormTasks", "创建一个新方案");
inline constexpr const char* kImportProjectCaption = QT_TRANSLATE_NOOP("ks::TFormTasks", "添加一个方案");
inline constexpr const char* kEditProjectCaption = QT_TRANSLATE_NOOP("ks::TFormTasks", "添加到方案");

// Why the editor is shown; its caption and what may still change follow.
enum class TProjectEditMode {
    NewProject, // "创建一个新方案"
    ImportedCopy, // "添加一个方案": its name and destination may still change
    AddAddresses, // "添加到方案": the selected project, with addresses to add
    Properties, // the editor's own caption
};

struct TProjectEditRequest {
    TProjectEditMode mode = TProjectEditMode::Properties;
    QStringList addresses; // start addresses to add
};

// The caption of the three modes the projects view asks for, translated;
// empty for Properties (the editor's own).
QString ProjectEditCaption(TProjectEditMode mode);

struct TProjectEditResult {
    bool confirmed = false; // OK
    bool saved = false; // the project file was written
    bool fileNameChanged = false; // task.FileName names another file now
};

class TProjectEditor {
public:
    virtual ~TProjectEditor() = default;
    // Shows the editor for task, modally over parent.
    virtual TProjectEditResult Edit(TKSTask& task, const TProjectEditRequest& request, QWidget* parent) = 0;
};

} // namespace ks
