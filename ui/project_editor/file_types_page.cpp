// The project editor's file-type page.
#include "ui/project_editor/file_types_page.h"

#include "content/file_types.h"
#include "engine/app/app_context.h"
#include "ui/project_editor/file_type_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ks {

namespace {

// Where a node stands in the model: the group, and the extension or -1.
constexpr int kGroupRole = Qt::UserRole;
// Both roles hold plain int indices into m_model.Groups() and each group's Extensions. They stay
// valid only until the next Rebuild replaces the tree.
constexpr int kExtRole = Qt::UserRole + 1;

// Mixed maps to PartiallyChecked. Every other state, None included, falls through to Unchecked,
// which is why ShowStates handles a group's None state itself before calling this.
Qt::CheckState QtState(TCheckState state)
{
    switch (state) {
    case TCheckState::Checked:
        return Qt::Checked;
    case TCheckState::Mixed:
        return Qt::PartiallyChecked;
    default:
        return Qt::Unchecked;
    }
}

// Each QString is converted in order, so the model receives the checked extensions in the same
// order as the list.
std::vector<std::string> StdList(const QStringList& list)
{
    std::vector<std::string> result;
    for (const QString& s : list)
        result.push_back(s.toStdString());
    return result;
}

} // namespace

TFileTypesPage::TFileTypesPage(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* group = new QGroupBox(tr("文件类型: "), this);
    auto* groupLayout = new QVBoxLayout(group);
    auto* hint = new QLabel(tr("选择在这次任务下载期间你想下载的文件类型。"), group);
    hint->setWordWrap(true);
    groupLayout->addWidget(hint);
    m_all = new QCheckBox(tr("全部"), group);
    m_all->setObjectName(QStringLiteral("cbAllTypes"));
    groupLayout->addWidget(m_all);
    m_tree = new QTreeWidget(group);
    m_tree->setObjectName(QStringLiteral("tvFileTypes"));
    m_tree->setHeaderHidden(true);
    groupLayout->addWidget(m_tree, 1);
    auto* buttons = new QHBoxLayout;
    m_new = new QPushButton(tr("新建(&N)..."), group);
    m_new->setObjectName(QStringLiteral("btnNewType"));
    m_edit = new QPushButton(tr("编辑(&E)..."), group);
    m_edit->setObjectName(QStringLiteral("btnEditType"));
    m_delete = new QPushButton(tr("删除(&D)"), group);
    m_delete->setObjectName(QStringLiteral("btnDeleteType"));
    buttons->addStretch();
    buttons->addWidget(m_new);
    buttons->addWidget(m_edit);
    buttons->addWidget(m_delete);
    groupLayout->addLayout(buttons);
    layout->addWidget(group);

    // This reacts to clicked rather than toggled, so ShowFileTypes and ReloadKeeping can set the
    // box without emitting ruleChanged. The tree is disabled while every type is chosen, because
    // individual ticks do not matter then.
    connect(m_all, &QCheckBox::clicked, this, [this](bool on) {
        m_tree->setEnabled(!on);
        emit ruleChanged();
    });
    // The check boxes are drawn by the tree but their states are the model's:
    // a click is turned into the model's click and the states shown again.
    connect(m_tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
        // m_showing is true while Rebuild or ShowStates writes items and check states, and those
        // writes raise itemChanged too. Without this guard, redrawing would feed back into
        // ClickNode and click the model again.
        if (!m_showing)
            ClickNode(item);
    });
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &TFileTypesPage::EnableButtons);
    connect(m_new, &QPushButton::clicked, this, &TFileTypesPage::NewFileType);
    connect(m_edit, &QPushButton::clicked, this, &TFileTypesPage::EditFileType);
    connect(m_delete, &QPushButton::clicked, this, &TFileTypesPage::DeleteSelected);
}

void TFileTypesPage::ShowFileTypes(const QStringList& checked)
{
    const TFileTypeLists lists = App().FileTypeLists();
    m_model.Build(lists.FileTypeNames, lists.FileTypeExtensions, StdList(checked));
    // An empty list means every type. For example, ShowFileTypes({}) checks the all-types box and
    // disables the tree, and Build still receives an empty checked list.
    m_all->setChecked(checked.isEmpty());
    m_tree->setEnabled(!checked.isEmpty());
    Rebuild();
}

// Each node records its group index g and its extension index e, with -1 for a group node.
// ClickNode later maps a tree item back to the model through these indices.
void TFileTypesPage::Rebuild()
{
    m_showing = true;
    m_tree->clear();
    const auto& groups = m_model.Groups();
    for (std::size_t g = 0; g < groups.size(); ++g) {
        auto* top = new QTreeWidgetItem(m_tree, { QString::fromStdString(groups[g].Name) });
        top->setData(0, kGroupRole, static_cast<int>(g));
        top->setData(0, kExtRole, -1);
        for (std::size_t e = 0; e < groups[g].Extensions.size(); ++e) {
            auto* child = new QTreeWidgetItem(top, { QString::fromStdString(groups[g].Extensions[e].Text) });
            child->setData(0, kGroupRole, static_cast<int>(g));
            child->setData(0, kExtRole, static_cast<int>(e));
        }
    }
    // The flag is cleared here only because ShowStates sets and clears it on its own. The check
    // states are then applied in one pass after the whole tree exists.
    m_showing = false;
    ShowStates();
    EnableButtons();
}

void TFileTypesPage::ShowStates()
{
    m_showing = true;
    const auto& groups = m_model.Groups();
    // Tree rows and model groups are walked together by index. This is correct only while the tree
    // was built from the current model by Rebuild, so that the counts and order match.
    for (int g = 0; g < m_tree->topLevelItemCount(); ++g) {
        QTreeWidgetItem* top = m_tree->topLevelItem(g);
        const TFileTypeGroupNode& node = groups[static_cast<std::size_t>(g)];
        // A group without extensions has no check box at all.
        if (node.State == TCheckState::None)
            top->setData(0, Qt::CheckStateRole, QVariant());
        else
            top->setCheckState(0, QtState(node.State));
        for (int e = 0; e < top->childCount(); ++e)
            top->child(e)->setCheckState(0, QtState(node.Extensions[static_cast<std::size_t>(e)].State));
    }
    m_showing = false;
}

// The stored indices choose between a group click and an extension click on the model. ShowStates
// then redraws every node, so any state the model changed besides the clicked node's also appears.
void TFileTypesPage::ClickNode(QTreeWidgetItem* item)
{
    const int group = item->data(0, kGroupRole).toInt();
    const int ext = item->data(0, kExtRole).toInt();
    if (ext < 0)
        m_model.ClickGroup(static_cast<std::size_t>(group));
    else
        m_model.ClickExtension(static_cast<std::size_t>(group), static_cast<std::size_t>(ext));
    ShowStates();
    emit ruleChanged();
}

QStringList TFileTypesPage::CheckedExtensions() const
{
    QStringList result;
    if (AllTypes())
        return result;
    // When not every type is chosen, the result comes from the model's checked extensions, in the
    // model's order.
    for (const std::string& ext : m_model.CheckedExtensions())
        result << QString::fromStdString(ext);
    return result;
}

bool TFileTypesPage::AllTypes() const
{
    return m_all->isChecked();
}

void TFileTypesPage::EnableButtons()
{
    const QTreeWidgetItem* item = m_tree->currentItem();
    m_edit->setEnabled(item != nullptr);
    // IsProtectedFileType receives the node's text. For an extension node that text is the
    // extension, not its group name.
    m_delete->setEnabled(item && !IsProtectedFileType(item->text(0).toStdString()));
}

QString TFileTypesPage::SelectedGroupName() const
{
    const QTreeWidgetItem* item = m_tree->currentItem();
    if (!item)
        return {};
    // For an extension node the parent's text is returned, so Edit on an extension opens its whole
    // group.
    return item->parent() ? item->parent()->text(0) : item->text(0);
}

void TFileTypesPage::ReloadKeeping(const QStringList& checked)
{
    App().ReloadFileTypes();
    // The all-types box is kept as it was instead of being derived from checked. checked here
    // comes from TickedExtensions and may be non-empty while the box is on.
    const bool all = AllTypes();
    const TFileTypeLists lists = App().FileTypeLists();
    // The lists are read again after ReloadFileTypes, so the model is rebuilt from the file as
    // just written. The previous ticks are reapplied by Build.
    m_model.Build(lists.FileTypeNames, lists.FileTypeExtensions, StdList(checked));
    m_all->setChecked(all);
    Rebuild();
}

// ReloadKeeping uses this so the ticks survive an edit even while the all-types box is on.
// CheckedExtensions would return an empty list then and lose them.
QStringList TFileTypesPage::TickedExtensions() const
{
    QStringList result;
    for (const std::string& ext : m_model.CheckedExtensions())
        result << QString::fromStdString(ext);
    return result;
}

void TFileTypesPage::NewFileType()
{
    TdlgEditFileType dialog(QString::fromStdString(App().FileTypesPath()), this);
    // The dialog writes the file itself, so the tree is reloaded only on Accepted. A cancel leaves
    // both the file and the tree as they were.
    if (dialog.exec() == QDialog::Accepted)
        ReloadKeeping(TickedExtensions());
}

void TFileTypesPage::EditFileType()
{
    const QString name = SelectedGroupName();
    if (name.isEmpty())
        return;
    const TFileTypeLists lists = App().FileTypeLists();
    QString extensions;
    // FileTypeNames and FileTypeExtensions are parallel by index. If the name occurs more than
    // once, the last match wins. If it is not found, the dialog opens with empty extensions.
    for (std::size_t i = 0; i < lists.FileTypeNames.size(); ++i)
        if (QString::fromStdString(lists.FileTypeNames[i]) == name)
            extensions = QString::fromStdString(lists.FileTypeExtensions[i]);
    TdlgEditFileType dialog(QString::fromStdString(App().FileTypesPath()), this);
    dialog.SetGroup(name, extensions);
    if (dialog.exec() == QDialog::Accepted)
        ReloadKeeping(TickedExtensions());
}

void TFileTypesPage::DeleteSelected()
{
    const QTreeWidgetItem* item = m_tree->currentItem();
    // This repeats the EnableButtons check because DeleteSelected is public and can be called
    // regardless of the button's state.
    if (!item || IsProtectedFileType(item->text(0).toStdString()))
        return;
    const QString text = item->text(0);
    const bool isExtension = item->parent() != nullptr;
    // A child node asks about an extension and a top node about a group. For example, ".gif" under
    // "Images" leads to DeleteFileTypeExt(path, "Images", ".gif").
    const QString question = tr(isExtension ? kDeleteExtText : kDeleteGroupText).arg(text);
    // Any answer other than Yes returns before the file is touched.
    if (QMessageBox::question(this, QStringLiteral("Kestrow"), question, QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    const std::string path = App().FileTypesPath();
    if (isExtension)
        DeleteFileTypeExt(path, item->parent()->text(0).toStdString(), text.toStdString());
    else
        DeleteFileTypeGroup(path, text.toStdString());
    // The tree is rebuilt from the file after the write, keeping the current ticks.
    ReloadKeeping(TickedExtensions());
}

} // namespace ks
