/*
 * Asks which of a project and its site folder should go, and reports the choice without deleting
 * anything. SetFolder puts the path into a one-item combo box and the folder's contents into a
 * read-only tree. OfferFolder enables the folder box, or disables it with a reason. DeleteProject
 * and DeleteFolder give the answer after exec. The combo and tree follow the folder box's tick,
 * and the combo's text is elided again on each resize.
 */
#include "ui/dialogs/delete_project_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace ks {

TdlgDeleteProject::TdlgDeleteProject(QWidget* parent)
    : QDialog(parent)
{
    auto* group = new QGroupBox(tr("删除方案/或方案保存到文件夹: "), this);
    m_project = new QCheckBox(tr("删除方案"), group);
    m_project->setObjectName(QStringLiteral("cbDeleteProject"));
    m_project->setChecked(true);
    m_folder = new QCheckBox(tr("删除方案保存到文件夹"), group);
    m_folder->setObjectName(QStringLiteral("cbDeleteFolder"));
    m_folderCombo = new QComboBox(group);
    m_folderCombo->setObjectName(QStringLiteral("cbxFolder"));
    // Sizing by a minimum of 40 characters instead of by contents keeps a long path from widening
    // the dialog; ShowFolderPath elides the text shown.
    m_folderCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_folderCombo->setMinimumContentsLength(40);
    // The dialog watches the combo's resizes so it can elide the path again for the new width.
    m_folderCombo->installEventFilter(this);
    // The dialog owns the model, and the model is attached to the tree only while the folder
    // exists.
    m_files = new QFileSystemModel(this);
    // Read-only, so the tree cannot rename, move or delete files.
    m_files->setReadOnly(true);
    m_folderTree = new QTreeView(group);
    m_folderTree->setObjectName(QStringLiteral("tvFolder"));
    m_folderTree->setHeaderHidden(true);
    m_folderTree->setDragEnabled(false);
    m_folderTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_folderTree->setMinimumHeight(200);

    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_project);
    groupLayout->addWidget(m_folder);
    groupLayout->addWidget(m_folderCombo);
    groupLayout->addWidget(m_folderTree, 1);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(tr("确定(&O)"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    buttons->addButton(tr("取消(&C)"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_folder, &QCheckBox::toggled, this, &TdlgDeleteProject::FolderBoxChanged);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group, 1);
    layout->addWidget(buttons);
    // Called once here so the combo and tree start disabled, matching the unticked folder box.
    FolderBoxChanged();
}

void TdlgDeleteProject::SetFolder(const QString& folder)
{
    // The full path is kept separately because the combo's item text becomes an elided copy of it.
    m_folderPath = folder;
    m_folderCombo->clear();
    m_folderCombo->addItem(folder);
    m_folderCombo->setToolTip(folder);
    // Only a folder that is there is shown: an empty path would show the
    // whole disk.
    const bool exists = !folder.isEmpty() && QFileInfo(folder).isDir();
    // Without a model, the tree stays empty for a missing folder.
    m_folderTree->setModel(exists ? m_files : nullptr);
    if (!exists)
        return ShowFolderPath();
    // setRootPath starts loading that folder, and its index becomes the tree's root, so only the
    // folder's contents show.
    m_folderTree->setRootIndex(m_files->setRootPath(folder));
    // Only the name column stays; size, type and date are hidden.
    for (int column = 1; column < m_files->columnCount(); ++column)
        m_folderTree->hideColumn(column);
    ShowFolderPath();
}

bool TdlgDeleteProject::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_folderCombo && event->type() == QEvent::Resize)
        ShowFolderPath();
    return QDialog::eventFilter(watched, event);
}

// A long path loses its middle, so that both its start and the site
// folder's own name stay readable.
void TdlgDeleteProject::ShowFolderPath()
{
    if (m_folderCombo->count() == 0)
        return;
    // Room after the icon and a 40-pixel margin: a 400-pixel combo with 16-pixel icons leaves 344
    // pixels for the path.
    const int room = m_folderCombo->width() - m_folderCombo->iconSize().width() - 40;
    m_folderCombo->setItemText(0, m_folderCombo->fontMetrics().elidedText(m_folderPath, Qt::ElideMiddle, room));
}

void TdlgDeleteProject::OfferFolder(bool offered, bool preTicked, const QString& reason)
{
    m_folder->setEnabled(offered);
    // A folder that is not offered is never ticked, whatever preTicked says.
    m_folder->setChecked(offered && preTicked);
    // The reason is shown only while the box is disabled.
    m_folder->setToolTip(offered ? QString() : reason);
    FolderBoxChanged();
}

bool TdlgDeleteProject::DeleteProject() const
{
    return m_project->isChecked();
}

bool TdlgDeleteProject::DeleteFolder() const
{
    // A disabled box never counts, even if it is ticked.
    return m_folder->isEnabled() && m_folder->isChecked();
}

// The folder shown is the one that goes: usable only while it is to go.
void TdlgDeleteProject::FolderBoxChanged()
{
    // The combo and tree follow the tick alone, so they stay disabled while the folder box is
    // unticked.
    const bool on = m_folder->isChecked();
    m_folderCombo->setEnabled(on);
    m_folderTree->setEnabled(on);
}

} // namespace ks
