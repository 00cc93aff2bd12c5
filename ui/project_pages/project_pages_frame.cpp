/*
 * A single-column list over TProjectPagesModel, with the local-path and path columns hidden.
 * FillForProject resets the model with rows for a project, taken from the active task when it is
 * that project and from a freshly loaded one otherwise. AddQueueItems appends rows for reported
 * queue indexes, but only of the active project. Selecting or double-clicking a row goes through
 * Open, which records the row and emits openPage with its local file.
 */
#include "ui/project_pages/project_pages_frame.h"

#include "engine/app/app_context.h"
#include "engine/project/project.h"
#include "ui/common/wait_cursor.h"
#include "ui/project_pages/project_page_source.h"
#include "ui/project_pages/project_pages_model.h"

#include <QHeaderView>

#include <memory>

namespace ks {

TframeProjectPages::TframeProjectPages(QWidget* parent)
    : QTreeView(parent)
    , m_model(new TProjectPagesModel(this))
{
    setObjectName(QStringLiteral("frameProjectPages"));
    setModel(m_model);
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setFrameShape(QFrame::NoFrame);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setColumnHidden(TProjectPagesModel::LocalUrlColumn, true);
    setColumnHidden(TProjectPagesModel::PathColumn, true);
    header()->setStretchLastSection(true);
    // A selection change opens its row unless Open last handled that same row number.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        if (current.isValid() && current.row() != m_lastOpened)
            Open(current);
    });
    connect(this, &QAbstractItemView::doubleClicked, this, &TframeProjectPages::Open);
}

void TframeProjectPages::FillForProject(const QString& projectFile)
{
    TWaitCursor wait;
    m_projectFile = projectFile;
    m_viewFileTypes = ViewFileTypes();
    // Cleared so that a row at any index of the new list opens when it is selected.
    m_lastOpened = -1;
    // The cap is set before Reset, which drops every row past it.
    m_model->SetCap(App().MaxItemsToDisplay());
    std::shared_ptr<TKSTask> task = App().ActiveTask();
    // A project loaded from the file is used when there is no active task or it is another
    // project; a failed load leaves the list empty.
    if (!task || task->FileName != projectFile.toStdString())
        task = TKSTask::LoadProject(projectFile.toStdString());
    if (!task) {
        m_model->Reset({});
        return;
    }
    m_model->Reset(task->IsPageSaverProject ? PageSaverPageRows(*task, m_model->Cap())
                                            : StoredPageRows(*task, m_model->Cap(), m_viewFileTypes));
}

void TframeProjectPages::AddQueueItems(const QList<int>& indexes)
{
    const std::shared_ptr<TKSTask> task = App().ActiveTask();
    if (!task || m_projectFile.isEmpty() || task->FileName != m_projectFile.toStdString() || task->IsPageSaverProject)
        return;
    for (const int index : indexes) {
        // Stops at the cap; Add also refuses a row whose local file is already listed.
        if (m_model->rowCount() >= m_model->Cap())
            return;
        if (const std::optional<TPageRow> row = QueuePageRow(*task, index, m_viewFileTypes))
            m_model->Add(*row);
    }
}

void TframeProjectPages::Open(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    m_lastOpened = index.row();
    const TPageRow& row = m_model->Row(index.row());
    // A row without a local path emits nothing.
    if (!row.localPath.isEmpty())
        emit openPage(row.localPath);
}

QString TframeProjectPages::CurrentLocalFile() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? m_model->Row(current.row()).localPath : QString();
}

} // namespace ks
