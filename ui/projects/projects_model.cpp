/*
 * Builds an in-memory tree of the folders and project files under a root folder and serves it to
 * Qt views. Reload drops the whole tree inside a model reset, and ReadFolder walks the disk
 * recursively. It fills both the node tree, owned through each parent's children vector, and
 * m_byPath, a lookup from path to node. After sorting, each node caches its row, so an index is
 * just that row plus a node pointer in internalPointer. A marks change emits dataChanged for both
 * old and new marked paths, and renames are passed to the handler.
 */
#include "ui/projects/projects_model.h"

#include "engine/project/project.h"
#include "ui/common/command_line.h"

#include "platform/app_folders.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFont>
#include <QStyle>

#include <algorithm>

namespace ks {

namespace {

// A project file with a name before its extension.
bool IsProjectName(const QString& name)
{
    // The length check keeps a name that is only the extension, such as ".kprj", from counting,
    // whatever IsProjectFile says about it.
    return name.size() > static_cast<qsizetype>(kProjectFileExt.size()) && IsProjectFile(name);
}

QIcon ProjectIcon()
{
    // The path is formed by plain concatenation, so it relies on DataFolder() ending with a
    // separator.
    const QString delivered
        = QString::fromStdString(DataFolder()) + QStringLiteral("desktop/icons/hicolor/32x32/apps/kestrow.png");
    if (QFileInfo::exists(delivered))
        return QIcon(delivered);
    // Without the installed file, the current style's generic file icon is used.
    return QApplication::style()->standardIcon(QStyle::SP_FileIcon);
}

// Runs of digits by their value: leading zeros aside, the longer run is
// the larger number.
int CompareNumbers(QStringView a, QStringView b)
{
    // Stripping stops at one character, so "000" becomes "0" rather than empty; "007" against "7"
    // then reads "7" against "7" and compares equal.
    while (a.size() > 1 && a.front() == u'0')
        a = a.mid(1);
    while (b.size() > 1 && b.front() == u'0')
        b = b.mid(1);
    // For runs of equal length, comparing character by character matches numeric order. For
    // example, "12" against "9" is decided by length, and "12" against "19" by the second digit.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

qsizetype DigitsFrom(QStringView text, qsizetype from)
{
    qsizetype end = from;
    // Counts consecutive digits starting at from; the count is zero when from is at the end or
    // text[from] is not a digit.
    while (end < text.size() && text[end].isDigit())
        ++end;
    return end - from;
}

// Natural order: numbers by their value ("a2" before "a10"), everything
// else without regard to letter case.
int NaturalCompare(QStringView a, QStringView b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        // Digit runs are taken whole. In "a2" against "a10", the 'a's match, then 2 and 10 compare
        // as numbers and 2 wins by length. The two indices can advance by different amounts when
        // leading zeros differ.
        if (a[i].isDigit() && b[j].isDigit()) {
            const qsizetype lengthA = DigitsFrom(a, i);
            const qsizetype lengthB = DigitsFrom(b, j);
            if (const int order = CompareNumbers(a.mid(i, lengthA), b.mid(j, lengthB)); order != 0)
                return order;
            i += lengthA;
            j += lengthB;
            continue;
        }
        // Other characters, including a digit facing a non-digit, compare one at a time without
        // regard to case.
        if (const int order = a.mid(i, 1).compare(b.mid(j, 1), Qt::CaseInsensitive); order != 0)
            return order;
        ++i;
        ++j;
    }
    // When one side ran out, the side with characters left sorts later: "ab" against "abc" gives 0
    // - 1 = -1. When both ran out the result is 0, as for "a01" against "a1".
    return (i < a.size() ? 1 : 0) - (j < b.size() ? 1 : 0);
}

} // namespace

// The root node has an empty name and the root folder as its path; every other node is owned by
// its parent's children vector.
struct TProjectsModel::TNode {
    QString name; // the file or folder name
    QString path;
    bool isProject = false;
    TNode* parent = nullptr;
    // The position within the parent's children, set by SortChildren; createIndex uses it, so
    // parent() needs no search.
    int row = 0;
    std::vector<std::unique_ptr<TNode>> children;
};

QColor TProjectsModel::RunningBackground()
{
    return QColor(255, 255, 0);
}

QColor TProjectsModel::ListedBackground()
{
    return QColor(255, 255, 128);
}

QColor TProjectsModel::RunningText()
{
    return QColor(0, 128, 0);
}

TProjectsModel::TProjectsModel(QObject* parent)
    : QAbstractItemModel(parent)
    , m_root(std::make_unique<TNode>())
    , m_folderIcon(QFileIconProvider().icon(QFileIconProvider::Folder))
    , m_projectIcon(ProjectIcon())
{
}

TProjectsModel::~TProjectsModel() = default;

void TProjectsModel::SetRootFolder(const QString& folder)
{
    // Cleaning keeps the keys built from this path in step with IndexOfPath, which cleans its
    // argument too.
    m_rootFolder = QDir::cleanPath(folder);
    Reload();
}

void TProjectsModel::Reload()
{
    // Replacing the tree between begin and end of the reset invalidates every outstanding index,
    // since their internal pointers lead into the freed nodes.
    beginResetModel();
    m_byPath.clear();
    m_root = std::make_unique<TNode>();
    m_root->path = m_rootFolder;
    // An empty root leaves the tree empty instead of letting QDir read the current directory.
    if (!m_rootFolder.isEmpty())
        ReadFolder(*m_root);
    endResetModel();
}

// The whole tree below folder. Hidden entries and links to folders are left
// out: a link could lead back up and never end.
void TProjectsModel::ReadFolder(TNode& folder)
{
    const QFileInfoList entries
        = QDir(folder.path).entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        const bool isFolder = entry.isDir();
        // Plain folders are kept even when they hold no project; files are kept only when they
        // have a project name.
        if ((isFolder && entry.isSymLink()) || (!isFolder && !IsProjectName(entry.fileName())))
            continue;
        auto node = std::make_unique<TNode>();
        node->name = entry.fileName();
        node->path = folder.path + QLatin1Char('/') + node->name;
        node->isProject = !isFolder;
        node->parent = &folder;
        // Registered before recursing, so the map holds every folder and every project, and
        // NodeCount counts both.
        m_byPath.insert(node->path, node.get());
        if (isFolder)
            ReadFolder(*node);
        // The raw pointer stored in m_byPath stays valid, because moving a unique_ptr moves only
        // ownership.
        folder.children.push_back(std::move(node));
    }
    SortChildren(folder);
}

void TProjectsModel::SortChildren(TNode& folder)
{
    std::ranges::sort(folder.children, [this](const auto& a, const auto& b) {
        // Folders sort before projects.
        if (a->isProject != b->isProject)
            return !a->isProject;
        const int order = NaturalCompare(a->name, b->name);
        // Names equal under natural order, like "A1" and "a01", fall back to plain QString order,
        // so their relative position does not depend on the order they were read in.
        return order != 0 ? order < 0 : a->name < b->name;
    });
    // Rows are renumbered after each sort, because index() and IndexOfNode rely on row matching
    // the vector position.
    for (std::size_t row = 0; row < folder.children.size(); ++row)
        folder.children[row]->row = static_cast<int>(row);
}

void TProjectsModel::SetProjectMarks(const TProjectMarks& marks)
{
    if (marks == m_marks)
        return;
    // Old and new paths are both refreshed, so a project that lost a mark repaints as well as one
    // that gained it. The set drops duplicates, and IndexOfPath ignores empty paths.
    QSet<QString> touched = m_marks.listed + marks.listed;
    touched << m_marks.active << m_marks.running << marks.active << marks.running;
    // The new marks are stored before signalling, so data() already returns them when views react.
    m_marks = marks;
    for (const QString& path : std::as_const(touched))
        MarksChanged(path);
}

void TProjectsModel::MarksChanged(const QString& path)
{
    const QModelIndex index = IndexOfPath(path);
    if (index.isValid())
        emit dataChanged(index, index, { Qt::FontRole, Qt::BackgroundRole, Qt::ForegroundRole });
}

QModelIndex TProjectsModel::IndexOfPath(const QString& path) const
{
    if (path.isEmpty())
        return {};
    // The key is cleaned so that a path with redundant separators or "." parts still matches the
    // keys ReadFolder stored.
    const TNode* node = m_byPath.value(QDir::cleanPath(path), nullptr);
    return node ? IndexOfNode(node) : QModelIndex();
}

QString TProjectsModel::PathOf(const QModelIndex& index) const
{
    const TNode* node = NodeOf(index);
    return node ? node->path : QString();
}

bool TProjectsModel::IsProject(const QModelIndex& index) const
{
    const TNode* node = NodeOf(index);
    return node && node->isProject;
}

TProjectsModel::TNode* TProjectsModel::NodeOf(const QModelIndex& index) const
{
    // An index from another model would carry a pointer of an unrelated type, so it is rejected
    // before the cast.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    return static_cast<TNode*>(index.internalPointer());
}

QModelIndex TProjectsModel::IndexOfNode(const TNode* node) const
{
    // The root is the invisible parent of the top-level rows and maps to the invalid index.
    if (!node || node == m_root.get())
        return {};
    return createIndex(node->row, 0, const_cast<TNode*>(node));
}

QModelIndex TProjectsModel::index(int row, int column, const QModelIndex& parent) const
{
    // An invalid parent means the top level, that is, the root's children.
    const TNode* folder = parent.isValid() ? NodeOf(parent) : m_root.get();
    if (!folder || column != 0 || row < 0 || row >= static_cast<int>(folder->children.size()))
        return {};
    return createIndex(row, 0, folder->children[static_cast<std::size_t>(row)].get());
}

QModelIndex TProjectsModel::parent(const QModelIndex& child) const
{
    const TNode* node = NodeOf(child);
    return node ? IndexOfNode(node->parent) : QModelIndex();
}

int TProjectsModel::rowCount(const QModelIndex& parent) const
{
    // Only column 0 has children in this one-column tree.
    if (parent.column() > 0)
        return 0;
    const TNode* folder = parent.isValid() ? NodeOf(parent) : m_root.get();
    return folder ? static_cast<int>(folder->children.size()) : 0;
}

int TProjectsModel::columnCount(const QModelIndex& parent) const
{
    return parent.column() > 0 ? 0 : 1;
}

bool TProjectsModel::hasChildren(const QModelIndex& parent) const
{
    return rowCount(parent) > 0;
}

QVariant TProjectsModel::data(const QModelIndex& index, int role) const
{
    const TNode* node = NodeOf(index);
    if (!node)
        return {};
    // Marks apply only to project nodes; a folder whose path equals a mark is not coloured.
    const bool running = node->isProject && node->path == m_marks.running;
    const bool listed = node->isProject && m_marks.listed.contains(node->path);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // A project drops its extension, so "site.kprj" shows as "site"; a folder shows its full
        // name.
        return node->isProject ? node->name.chopped(static_cast<qsizetype>(kProjectFileExt.size())) : node->name;
    case Qt::ToolTipRole:
        return node->path;
    case Qt::DecorationRole:
        return Decoration(*node);
    case Qt::FontRole:
        if (node->isProject && node->path == m_marks.active) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::BackgroundRole:
        if (running)
            return RunningBackground();
        // Running takes precedence over listed when a project is both.
        return listed ? QVariant(ListedBackground()) : QVariant();
    case Qt::ForegroundRole:
        if (running)
            return RunningText();
        return listed ? QVariant(QColor(Qt::black)) : QVariant();
    case PathRole:
        return node->path;
    case IsProjectRole:
        return node->isProject;
    default:
        return {};
    }
}

QVariant TProjectsModel::Decoration(const TNode& node) const
{
    return node.isProject ? m_projectIcon : m_folderIcon;
}

bool TProjectsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const TNode* node = NodeOf(index);
    // Only EditRole with a handler installed is accepted; otherwise the edit is refused and the
    // old name stays.
    if (!node || role != Qt::EditRole || !m_renameHandler)
        return false;
    // The handler may have the tree read again later: nothing of node is
    // used after it returns.
    return m_renameHandler(node->path, value.toString());
}

Qt::ItemFlags TProjectsModel::flags(const QModelIndex& index) const
{
    if (!NodeOf(index))
        return Qt::NoItemFlags;
    // Every real node, folder or project, can be edited in place; whether the rename happens is up
    // to the handler.
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

} // namespace ks
