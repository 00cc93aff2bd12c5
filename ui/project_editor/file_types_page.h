// ui/project_editor/file_types_page.h — the editor's "文件类型" page: the
// file-type groups of the file-type list as a tree of three-state check
// boxes, "全部" for every type, and the buttons that add, edit and delete
// groups and extensions in the file-type list file.
//
//   TFileTypesPage page;
//   page.ShowFileTypes({".gif"});           // "Images" shows half checked
//   page.CheckedExtensions() == {".gif"}
//   page.AllTypes() == false
//
// A click on a check box, or on "全部", is a rule change (ruleChanged).
// Edits of the file-type list are written at once, whatever the dialog's
// end; the tree is rebuilt after them, keeping what was checked.
#pragma once

#include "content/file_type_tree.h"

#include <QStringList>
#include <QWidget>

class QCheckBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace ks {

class TFileTypesPage : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* kDeleteExtText = QT_TRANSLATE_NOOP("ks::TFileTypesPage", "你确定要删除 %1 file type?");
    static constexpr const char* kDeleteGroupText
        = QT_TRANSLATE_NOOP("ks::TFileTypesPage", "你确定要删除 %1 file type group?");

    explicit TFileTypesPage(QWidget* parent = nullptr);

    // Rebuilds the tree from the application's file-type lists with checked
    // as the checked extensions; "全部" is checked exactly when it is empty.
    void ShowFileTypes(const QStringList& checked);
    // Empty while "全部" is checked: every type.
    QStringList CheckedExtensions() const;
    bool AllTypes() const;

    // The same as a click on the node's check box.
    void ClickNode(QTreeWidgetItem* item);
    // The buttons' actions (the dialogs they open are modal).
    void NewFileType();
    void EditFileType();
    void DeleteSelected();

    QTreeWidget* Tree() const { return m_tree; }

signals:
    void ruleChanged();

private:
    void Rebuild();
    void ShowStates();
    void EnableButtons();
    void ReloadKeeping(const QStringList& checked);
    QString SelectedGroupName() const;
    // The checked extensions of the tree, whatever "全部" says.
    QStringList TickedExtensions() const;

    TFileTypeTree m_model;
    QCheckBox* m_all = nullptr;
    QTreeWidget* m_tree = nullptr;
    QPushButton* m_new = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_delete = nullptr;
    bool m_showing = false;
};

} // namespace ks
