#include "ui/queue_explorer/form_explore.h"

#include "content/file_utils.h"
#include "engine/app/app_context.h"
#include "engine/project/project.h"
#include "platform/settings.h"
#include "ui/queue_explorer/explore_model.h"
#include "ui/run_views/column_widths.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace ks {

namespace {

const char kWidthsName[] = "lvExplore";

// The designed widths, each at least as wide as its caption (captions run
// longer in some languages).
std::vector<int> DesignWidths(const QHeaderView& header)
{
    std::vector<int> widths;
    for (int column = 0; column < TExploreModel::ColumnCount; ++column) {
        const int width = TExploreModel::DesignWidth(column);
        widths.push_back(std::max(width > 0 ? width : header.defaultSectionSize(), header.sectionSizeHint(column)));
    }
    return widths;
}

// Only web addresses are opened live: an address in a queue came from a
// page of the site, and anything else (a script, a local file) is not
// the browser's to follow from here.
bool IsWebAddress(const QString& address)
{
    const QString scheme = QUrl(address).scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

} // namespace

TFormExplore::TFormExplore(QWidget* parent)
    : QWidget(parent)
    , m_model(new TExploreModel(this))
{
    setObjectName(QStringLiteral("FormExplore"));
    setWindowTitle(tr("资源管理器"));
    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("lvExplore"));
    m_list->setModel(m_model);
    m_list->setShowGrid(true);
    m_list->setWordWrap(false);
    m_list->setSortingEnabled(false);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->setIconSize(QSize(kStatePictureSize, kStatePictureSize));
    m_list->verticalHeader()->hide();
    // Rows of one height: a view of a very large queue never measures them.
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->verticalHeader()->setDefaultSectionSize(std::max(m_list->fontMetrics().height(), kStatePictureSize) + 4);
    m_list->horizontalHeader()->setSectionsClickable(false);
    m_list->horizontalHeader()->setHighlightSections(false);
    m_list->horizontalHeader()->setStretchLastSection(false);
    m_list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    LoadColumnWidths();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);

    BuildMenu();
    connect(m_list, &QWidget::customContextMenuRequested, this, &TFormExplore::OpenMenu);
    connect(m_list, &QAbstractItemView::clicked, this, &TFormExplore::OnPressed);
    connect(m_list, &QAbstractItemView::doubleClicked, this, &TFormExplore::OnDoubleClicked);
    m_list->viewport()->installEventFilter(this);
    m_list->installEventFilter(this);
}

// The keys held for a double-click are those of the click itself, not
// whatever is down when the handler runs. The Space key flips the current
// row's mark as a click on its picture does.
bool TFormExplore::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonDblClick)
        m_shiftDoubleClick = static_cast<QMouseEvent*>(event)->modifiers() & Qt::ShiftModifier;
    if (watched == m_list && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space
        && m_list->currentIndex().isValid()) {
        ToggleMark(m_list->currentIndex().row());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

TFormExplore::~TFormExplore()
{
    // A store that cannot be written loses only the remembered widths.
    try {
        SaveColumnWidths();
    } catch (const TSettingsError&) {
    }
}

void TFormExplore::Reload()
{
    ++m_reloads;
    std::shared_ptr<TKSTask> task = HasApp() ? App().ActiveTask() : nullptr;
    // A page-saver project has no queue to explore: while one is active (a
    // page was just saved) the crawl project shown before stays.
    if (task && task->IsPageSaverProject)
        task = ShownCrawlProject();
    const bool sameProject = task && task == m_model->Task();
    try {
        m_model->Reload(std::move(task));
    } catch (const TFileError& error) {
        m_model->Release();
        QMessageBox::warning(this, QStringLiteral("Kestrow"), QString::fromStdString(error.what()));
    }
    if (!sameProject)
        m_list->scrollToTop();
    if (m_model->Task())
        m_shownFile = m_model->Task()->FileName;
}

std::shared_ptr<TKSTask> TFormExplore::ShownCrawlProject() const
{
    if (m_model->Task())
        return m_model->Task();
    if (m_shownFile.empty() || !FileExists(m_shownFile))
        return nullptr;
    return std::shared_ptr<TKSTask>(TKSTask::LoadProject(m_shownFile));
}

void TFormExplore::RefreshItem(const QList<int>& addressLines)
{
    const std::shared_ptr<TKSTask>& shown = m_model->Task();
    if (!shown)
        return;
    if (!HasApp() || App().ActiveTask() != shown) {
        Reload();
        return;
    }
    m_model->RefreshItems(addressLines);
}

void TFormExplore::Release()
{
    m_model->Release();
}

std::vector<int> TFormExplore::SelectedAddressLines() const
{
    std::vector<int> lines;
    for (const QModelIndex& index : m_list->selectionModel()->selectedRows())
        lines.push_back(TExploreModel::AddressLineOf(index.row()));
    std::sort(lines.begin(), lines.end());
    return lines;
}

void TFormExplore::Mark(TMarkCommand command)
{
    const std::shared_ptr<TKSTask> task = m_model->Task();
    if (!task)
        return;
    // The project-changed notice of the command reloads a hosted view; one
    // on its own, or a command whose project could not be saved, refreshes
    // here.
    const int reloads = m_reloads;
    try {
        RunMarkCommand(*task, command, IsSelectionCommand(command) ? SelectedAddressLines() : std::vector<int> {});
    } catch (const TFileError& error) {
        QMessageBox::warning(this, QStringLiteral("Kestrow"), QString::fromStdString(error.what()));
    }
    if (m_reloads == reloads)
        m_model->RefreshAll();
}

void TFormExplore::ToggleMark(int row)
{
    const std::shared_ptr<TKSTask> task = m_model->Task();
    if (task && ToggleQueueItemMark(*task, TExploreModel::AddressLineOf(row)))
        m_model->RefreshItems({ TExploreModel::AddressLineOf(row) });
}

QString TFormExplore::LocalFileUrl(const TQueueRow& row, bool referrer) const
{
    TKSTask& task = *m_model->Task();
    if (!referrer)
        return QUrl::fromLocalFile(QString::fromStdString(task.LocalFileOfAddress(row.address, row.contentType)))
            .toString();
    // The referrer is named by its own content type, as its download named
    // it; one not in the queue by its address alone. Naming it by the
    // item's type would open the wrong file and could record a wrong name
    // for it in the rename list.
    std::string contentType;
    if (const std::optional<TQueueRow> page = QueueRowOf(task, task.IndexOfUrl(row.referer)))
        contentType = page->contentType;
    return QUrl::fromLocalFile(QString::fromStdString(task.LocalFileOfAddress(row.referer, contentType))).toString();
}

void TFormExplore::Browse(bool referrer, bool offline)
{
    const QModelIndex current = m_list->currentIndex();
    if (!current.isValid() || !m_model->Task())
        return;
    const std::optional<TQueueRow> row = m_model->Row(current.row());
    if (!row || (referrer && row->referer.empty()))
        return;
    if (offline) {
        emit browse(LocalFileUrl(*row, referrer));
        return;
    }
    const QString address = QString::fromStdString(referrer ? row->referer : row->address);
    if (IsWebAddress(address))
        emit browse(address);
}

void TFormExplore::OnPressed(const QModelIndex& index)
{
    if (index.isValid() && index.column() == TExploreModel::MarkColumn)
        ToggleMark(index.row());
}

void TFormExplore::OnDoubleClicked(const QModelIndex& index)
{
    if (!index.isValid() || index.column() == TExploreModel::MarkColumn)
        return;
    m_list->setCurrentIndex(index);
    if (m_shiftDoubleClick)
        Browse(true, false);
    else
        Browse(false, true);
}

void TFormExplore::LoadColumnWidths()
{
    const std::vector<int> widths = ApplyColumnWidthsText(
        ReadSetting(kSettingsKey, kWidthsName, QString()), DesignWidths(*m_list->horizontalHeader()));
    for (std::size_t column = 0; column < widths.size(); ++column)
        m_list->setColumnWidth(static_cast<int>(column), widths[column]);
}

void TFormExplore::SaveColumnWidths() const
{
    std::vector<int> widths;
    for (int column = 0; column < TExploreModel::ColumnCount; ++column)
        widths.push_back(m_list->columnWidth(column));
    WriteSetting(kSettingsKey, kWidthsName, ColumnWidthsText(widths));
}

} // namespace ks
