// ui/dialogs/delete_project_dialog.h — TdlgDeleteProject: what goes when a
// project is deleted: the project ("删除方案", ticked), and its site folder
// ("删除方案保存到文件夹"), shown in a folder box and tree that are usable
// only while that box is ticked. The dialog deletes nothing itself.
//
//   TdlgDeleteProject dialog(window);
//   dialog.setWindowTitle(QString::fromUtf8(kDeleteProjectCaption) + name);
//   dialog.SetFolder(destination);
//   dialog.OfferFolder(check.offered, check.preTicked, reason);
//   if (dialog.exec() == QDialog::Accepted && dialog.DeleteProject()) ...
//
// A folder that may not go with the project (engine/app/project_delete.h)
// keeps its box unticked and disabled, the reason as its hint.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QTreeView;

namespace ks {

class TdlgDeleteProject : public QDialog {
    Q_OBJECT

public:
    explicit TdlgDeleteProject(QWidget* parent = nullptr);

    void SetFolder(const QString& folder);
    void OfferFolder(bool offered, bool preTicked, const QString& reason = {});

    bool DeleteProject() const;
    bool DeleteFolder() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FolderBoxChanged();
    void ShowFolderPath();

    QCheckBox* m_project = nullptr;
    QCheckBox* m_folder = nullptr;
    QComboBox* m_folderCombo = nullptr;
    QTreeView* m_folderTree = nullptr;
    QFileSystemModel* m_files = nullptr;
    QString m_folderPath;
};

} // namespace ks
