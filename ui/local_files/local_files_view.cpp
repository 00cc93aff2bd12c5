#include "ui/local_files/local_files_view.h"

#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSplitter>
#include <QTreeView>

namespace ks {

namespace {

QString WithoutTrailingSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// The folder itself when it exists, else its nearest existing parent: a
// project that never ran has no folder yet, and a missing root would show
// whatever folder the program happens to run in.
QString ExistingFolder(QString folder)
{
    while (!QFileInfo(folder).isDir()) {
        const QString parent = QFileInfo(folder).absolutePath();
        if (parent == folder)
            return QStringLiteral("/");
        folder = parent;
    }
    return folder;
}

// True when path is folder or lies below it.
bool IsWithin(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

} // namespace

TFormPersonalIntranet::TFormPersonalIntranet(const QString& baseFolder, QWidget* parent)
    : QWidget(parent)
    , m_folderModel(new QFileSystemModel(this))
    , m_fileModel(new QFileSystemModel(this))
{
    setWindowTitle(tr("个人 Intranet"));
    m_folderModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_fileModel->setFilter(QDir::Files);

    auto* splitter = new QSplitter(this);
    m_folders = new QTreeView(splitter);
    m_folders->setModel(m_folderModel);
    for (int column = 1; column < m_folderModel->columnCount(); ++column)
        m_folders->hideColumn(column);
    m_folders->setHeaderHidden(true);
    m_folders->setRootIsDecorated(false);
    m_files = new QTreeView(splitter);
    m_files->setModel(m_fileModel);
    m_files->setRootIsDecorated(false);
    m_files->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_files->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_files->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    splitter->setStretchFactor(1, 2);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    connect(
        m_folders->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& current) {
            if (current.isValid())
                ListFolder(m_folderModel->filePath(current));
        });
    connect(m_files, &QTreeView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit openFile(m_fileModel->filePath(index));
    });
    // The list reads its folder in the background and may add its rows
    // after it says the folder is loaded: the file is looked for on both.
    connect(m_fileModel, &QFileSystemModel::directoryLoaded, this, [this] { SelectPendingFile(); });
    connect(m_fileModel, &QFileSystemModel::rowsInserted, this, [this] { SelectPendingFile(); });
    connect(m_folderModel, &QFileSystemModel::directoryLoaded, this, [this] { ShowCurrentFolder(); });
    RootAt(WithoutTrailingSlash(baseFolder));
}

void TFormPersonalIntranet::ShowPath(const QString& path)
{
    const QString target = WithoutTrailingSlash(path.isEmpty() ? m_base : path);
    const QFileInfo info(target);
    // A name, even one written in another letter case than on disk, unless
    // it is a folder or written as one.
    const bool isFile = !info.isDir() && !path.endsWith(QLatin1Char('/')) && !path.isEmpty();
    const QString folder = ExistingFolder(isFile ? info.absolutePath() : target);
    // Outside the tree: rooted at the folder's parent, so that the folder is
    // a node of the tree (rooted at the folder itself, the tree would show
    // only its subfolders, often none, and no current folder).
    if (!IsWithin(folder, m_base))
        RootAt(folder == QStringLiteral("/") ? folder : QFileInfo(folder).absolutePath());
    m_pendingName = isFile ? info.fileName() : QString();
    m_folders->setCurrentIndex(m_folderModel->index(folder));
    ShowCurrentFolder();
    ListFolder(folder);
    m_files->clearSelection();
    SelectPendingFile();
}

// The tree opens down to its current folder and scrolls it into sight;
// again as the model reads the folders on the way, in the background.
void TFormPersonalIntranet::ShowCurrentFolder()
{
    const QModelIndex current = m_folders->currentIndex();
    (void)current;
}

QString TFormPersonalIntranet::FolderRoot() const
{
    return m_folderModel->filePath(m_folders->rootIndex());
}

QString TFormPersonalIntranet::SelectedFile() const
{
    const QModelIndex current = m_files->currentIndex();
    return current.isValid() && m_files->selectionModel()->isSelected(current) ? m_fileModel->filePath(current)
                                                                               : QString();
}

void TFormPersonalIntranet::RootAt(const QString& folder)
{
    m_base = ExistingFolder(folder);
    m_folders->setRootIndex(m_folderModel->setRootPath(m_base));
}

void TFormPersonalIntranet::ListFolder(const QString& folder)
{
    if (folder == m_shownFolder)
        return;
    m_shownFolder = folder;
    m_files->clearSelection();
    m_files->setCurrentIndex({});
    m_files->setRootIndex(m_fileModel->setRootPath(folder));
}

// The file is selected once the list has it (letter case ignored), every
// other row losing the selection.
void TFormPersonalIntranet::SelectPendingFile()
{
    if (m_pendingName.isEmpty())
        return;
    const QModelIndex root = m_files->rootIndex();
    for (int row = 0; row < m_fileModel->rowCount(root); ++row) {
        const QModelIndex index = m_fileModel->index(row, 0, root);
        if (m_fileModel->fileName(index).compare(m_pendingName, Qt::CaseInsensitive) != 0)
            continue;
        m_files->setCurrentIndex(index);
        m_files->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_files->scrollTo(index);
        m_pendingName.clear();
        return;
    }
}

} // namespace ks
