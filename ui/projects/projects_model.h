// ui/projects/projects_model.h — TProjectsModel, the projects folder as a tree:
// sub-folders are categories, ".kprj" files (any letter case) are projects,
// shown without that extension. Other files are not listed: a queue file or
// the list of active projects is no node a user works on.
//
//   TProjectsModel model;
//   model.SetRootFolder("/home/ann/Documents/我的 Kestrow 方案");   // read at once
//   QModelIndex site = model.IndexOfPath(".../General/site.kprj");
//   site.data() == "site";  site.data(TProjectsModel::IsProjectRole) == true
//   model.SetProjectMarks({.active = ..., .running = ..., .listed = {...}});
//   model.Reload();                                    // the folder read again
//
// Categories come first, then projects, each in natural order ("a2" before
// "a10"), letter case aside. The whole tree is read in one pass: a thousand
// projects take a few milliseconds, and every later look-up is in memory.
//
// Marks: the active project is bold; while it runs it is green on yellow;
// other projects on the list of active projects have a light-yellow
// background with black text.
//
// Editing a node's name (EditRole) asks the rename handler; the model
// changes nothing itself: the handler renames on disk and has the tree read
// again.
#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QIcon>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace ks {

struct TProjectMarks {
    QString active; // the active project's file
    QString running; // the file of the project that runs, empty when none
    QSet<QString> listed; // the list of active projects
    bool operator==(const TProjectMarks&) const = default;
};

class TProjectsModel : public QAbstractItemModel {
    Q_OBJECT

public:
    enum Role {
        PathRole = Qt::UserRole + 1, // QString: the node's full path
        IsProjectRole, // bool
    };

    // The background of a running project, and of a listed one
    // (red 255, green 255, blue 128).
    static QColor RunningBackground();
    static QColor ListedBackground();
    static QColor RunningText();

    explicit TProjectsModel(QObject* parent = nullptr);
    ~TProjectsModel() override;

    // Reads folder (without a trailing "/") as the tree's base.
    void SetRootFolder(const QString& folder);
    QString RootFolder() const { return m_rootFolder; }
    // Reads the base folder again (a model reset).
    void Reload();

    void SetProjectMarks(const TProjectMarks& marks);
    const TProjectMarks& ProjectMarks() const { return m_marks; }

    // Called with the node's path and the edited text; true when renamed.
    using TRenameHandler = std::function<bool(const QString& path, const QString& text)>;
    void SetRenameHandler(TRenameHandler handler) { m_renameHandler = std::move(handler); }

    QModelIndex IndexOfPath(const QString& path) const;
    QString PathOf(const QModelIndex& index) const;
    bool IsProject(const QModelIndex& index) const;
    int NodeCount() const { return static_cast<int>(m_byPath.size()); }

    // QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct TNode;

    TNode* NodeOf(const QModelIndex& index) const;
    QModelIndex IndexOfNode(const TNode* node) const;
    void ReadFolder(TNode& folder);
    void SortChildren(TNode& folder);
    void MarksChanged(const QString& path);
    QVariant Decoration(const TNode& node) const;

    QString m_rootFolder;
    std::unique_ptr<TNode> m_root;
    QHash<QString, TNode*> m_byPath;
    TProjectMarks m_marks;
    TRenameHandler m_renameHandler;
    QIcon m_folderIcon;
    QIcon m_projectIcon;
};

} // namespace ks
