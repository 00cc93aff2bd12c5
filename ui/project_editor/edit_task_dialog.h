// ui/project_editor/edit_task_dialog.h — TdlgEditTask, the project editor:
// one project (TKSTask) and its template as a tree of pages, checked when
// confirmed, written back into the project and saved.
//
//   TdlgEditTask editor(window);                 // installed on the projects view
//   view.SetProjectEditor(&editor);
//   TProjectEditResult r = editor.Edit(task, { TProjectEditMode::NewProject }, window);
//
// Each Edit opens a fresh dialog over parent. The caption tells the mode:
// "创建一个新方案" (new) and "添加一个方案" (an imported copy) may name the
// project; "添加到方案" and the dialog's own "编辑方案" edit an existing one,
// whose name stays. The caller owns the project before and after.
//
// On OK the project holds the edited values and is saved under its (maybe
// new) file; a project that changed folder is written there first and only
// then removed from the old one, with its queue file (project_move.h). The
// site password is never put back into the password edit: it shows a mask,
// and the stored password stays unless the user types a new one.
#pragma once

#include "content/template.h"
#include "ui/projects/project_editor.h"

#include <QDialog>
#include <QStringList>

#include <string>

class QBoxLayout;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace ks {

class TFileTypesPage;
class TFilterPage;
class TKSTask;
class TLinksPage;
class TNotesPage;
class TProjectPage;
class TSchedulePage;
class TSummaryPage;
struct TEditorSummary;

class TdlgEditTask : public QDialog, public TProjectEditor {
    Q_OBJECT

public:
    static constexpr const char* kOwnCaption = QT_TRANSLATE_NOOP("ks::TdlgEditTask", "编辑方案");
    static constexpr const char* kTitleText = QT_TRANSLATE_NOOP("ks::TdlgEditTask", "  新建 Kestrow 方案");
    static constexpr const char* kDeleteTemplateText
        = QT_TRANSLATE_NOOP("ks::TdlgEditTask", "你确定要删除模板 %1 吗？");

    // The pages, by their place in the expanded tree.
    enum TPage {
        ProjectPage,
        MethodPage,
        FileTypesPage,
        LinksPage,
        UrlFiltersPage,
        IncludePage,
        ExcludePage,
        NotesPage,
        SchedulePage,
        SummaryPage,
        PageCount
    };

    explicit TdlgEditTask(QWidget* parent = nullptr);
    ~TdlgEditTask() override;

    // TProjectEditor: a fresh dialog over parent, shown modally.
    TProjectEditResult Edit(TKSTask& task, const TProjectEditRequest& request, QWidget* parent) override;

    // Fills the dialog from task (kept, not owned) for the request's mode.
    void Load(TKSTask& task, const TProjectEditRequest& request);
    // The request's addresses appended and the name derived, as when the
    // dialog first shows; called by the first show, or by a test.
    void FirstShow();

    // Checks what was typed; false (with the message shown) keeps the dialog open.
    bool Validate();
    // OK: checked, written into the project, saved, closed.
    void accept() override;
    // "立即开始(&R)": "现在" chosen, then as OK.
    void RunNow();

    bool Moved() const { return m_moved; }
    bool Replaced() const { return m_replaced; }
    bool Saved() const { return m_saved; }
    bool IsEditMode() const;

    void ShowPage(TPage page);
    TPage CurrentPage() const;
    QString TitleText() const;
    // The summary as the summary page would show it now.
    QString SummaryPageHtml() const;

    // The template bar.
    // The combo's choice of a listed template: its file's rules shown.
    void ChooseTemplate(int index);
    // The rules written as a template file, named after it, and chosen.
    bool SaveTemplateAs(const QString& path);
    void DeleteChosenTemplate();

    TProjectPage& Project() const { return *m_project; }
    TFileTypesPage& FileTypes() const { return *m_fileTypes; }
    TLinksPage& Links() const { return *m_links; }
    TFilterPage& Include() const { return *m_include; }
    TFilterPage& Exclude() const { return *m_exclude; }
    TNotesPage& Notes() const { return *m_notes; }
    TSchedulePage& Schedule() const { return *m_schedule; }
    QComboBox* TemplateCombo() const { return m_templateCombo; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // edit_task_dialog.cpp: building and page changes.
    void BuildTree();
    QWidget* BuildTemplateBar();
    void BuildButtons(QBoxLayout* layout);
    void ConnectChanges();
    void PageChanged();
    void EnableButtons();
    TEditorSummary Summary() const;

    // edit_task_values.cpp: showing and collecting the project's values.
    void ShowValues();
    void ShowTemplateValues(const TKSTemplate& rules);
    void AddressChanged();
    void NameEdited();
    bool ConfirmReplace(const std::string& newFile);
    void CollectValues(TKSTask& task) const;
    void CollectTemplate(TKSTemplate& rules) const;
    QString NewProjectFile() const;
    bool SaveEdited();

    // edit_task_template.cpp: the template bar.
    void FillTemplateCombo();
    void TemplateTextEdited();
    void RuleChanged();
    void SaveTemplateClicked();
    void OpenTemplatesFolder();

    TKSTask* m_task = nullptr;
    // The rules last shown from a template: what the controls do not show
    // (sizes, description) comes from here.
    TKSTemplate m_rules;
    QString m_callerDestination;
    bool m_destinationTyped = false;
    bool m_loading = false;
    TProjectEditRequest m_request;
    std::string m_oldFile;
    QString m_oldCategory;
    std::string m_oldPassword;
    bool m_passwordMasked = false;
    bool m_clearSession = false; // the user cleared the session: it goes with the save
    bool m_keepName = false;
    bool m_firstShown = false;
    bool m_showingTemplate = false;
    bool m_changingAddress = false;
    bool m_moved = false;
    bool m_replaced = false;
    bool m_saved = false;
    bool m_pageChanged = false;

    QLabel* m_title = nullptr;
    QTreeWidget* m_tree = nullptr;
    QStackedWidget* m_pages = nullptr;
    QWidget* m_templateBar = nullptr;
    QComboBox* m_templateCombo = nullptr;
    QToolButton* m_saveTemplate = nullptr;
    QToolButton* m_deleteTemplate = nullptr;
    QToolButton* m_templatesFolder = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_runNow = nullptr;
    TProjectPage* m_project = nullptr;
    TFileTypesPage* m_fileTypes = nullptr;
    TLinksPage* m_links = nullptr;
    TFilterPage* m_include = nullptr;
    TFilterPage* m_exclude = nullptr;
    TNotesPage* m_notes = nullptr;
    TSchedulePage* m_schedule = nullptr;
    TSummaryPage* m_summary = nullptr;
};

// The editor the window installs: each Edit opens a dialog of its own, so
// nothing of the dialog is built before it is needed.
TProjectEditor& ProjectEditorDialogs();

} // namespace ks
