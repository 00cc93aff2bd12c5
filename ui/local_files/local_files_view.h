// ui/local_files/local_files_view.h — TFormPersonalIntranet, the local files
// view ("个人 Intranet"): the downloaded sites as folders on the left and the
// files of the chosen folder on the right, straight from disk. Choosing a
// file asks for it in the main window's browser (openFile).
//
//   TFormPersonalIntranet view(App().MyWebsitesFolder());
//   view.ShowPath("/home/ann/Documents/我的 Kestrow 站点/docs/host/index.htm");
//       // the tree shows .../docs/host, the list its files, index.htm selected
//   view.ShowPath("/srv/elsewhere/site/");   // outside the base: re-rooted at /srv/elsewhere,
//                                            // site the current folder
#pragma once

#include <QString>
#include <QWidget>

class QFileSystemModel;
class QModelIndex;
class QTreeView;

namespace ks {

class TFormPersonalIntranet : public QWidget {
    Q_OBJECT

public:
    explicit TFormPersonalIntranet(const QString& baseFolder, QWidget* parent = nullptr);

    // Shows path, a folder or a file; an empty path shows the base folder.
    void ShowPath(const QString& path);

    QString BaseFolder() const { return m_base; }
    QString ShownFolder() const { return m_shownFolder; }
    // The folder the tree shows at its top.
    QString FolderRoot() const;
    // The file selected in the list, or empty.
    QString SelectedFile() const;
    QTreeView* Files() const { return m_files; }
    QTreeView* Folders() const { return m_folders; }

signals:
    void openFile(const QString& path);

private:
    void RootAt(const QString& folder);
    void ListFolder(const QString& folder);
    void SelectPendingFile();
    void ShowCurrentFolder();

    QString m_base; // the tree's root, without a trailing "/"
    QString m_shownFolder;
    QString m_pendingName; // the file to select once the list has read its folder
    QFileSystemModel* m_folderModel = nullptr;
    QFileSystemModel* m_fileModel = nullptr;
    QTreeView* m_folders = nullptr;
    QTreeView* m_files = nullptr;
};

} // namespace ks
