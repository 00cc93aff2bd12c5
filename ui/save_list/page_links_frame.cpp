/*
 * A widget that lists the page shown by a TPageSource, followed by the frames and links written in
 * that page. Refresh takes the address and title from the source, asks ReadWrittenLinks for the
 * links asynchronously, and passes the answer to ShowLinks, which rebuilds the QStandardItemModel
 * behind the tree view. TColumn fixes the column order for the header labels, the cells of each
 * row and the double-click handler, which reads a row's Address cell back to the source's Open.
 */
#include "ui/save_list/page_links_frame.h"

#include "content/url.h"
#include "ui/common/file_type_icon.h"

#include <QHeaderView>
#include <QPointer>
#include <QSet>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace ks {
namespace {

// ColumnCount comes last, so it equals the number of columns. The order must match the header
// labels and the cell order in ShowLinks.
enum TColumn { FileName, LinkText, Type, Tag, Address, ColumnCount };

} // namespace

TframePageLinks::TframePageLinks(QWidget* parent)
    : QWidget(parent)
    , m_model(new QStandardItemModel(0, ColumnCount, this))
    , m_view(new QTreeView(this))
{
    setObjectName(QStringLiteral("TframePageLinks"));
    m_model->setHorizontalHeaderLabels({ tr("文件名"), tr("链接文本"), tr("类型"), tr("标记"), tr("网址") });
    m_view->setModel(m_model);
    m_view->setRootIsDecorated(false);
    m_view->setUniformRowHeights(true);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSortingEnabled(true);
    m_view->header()->setSortIndicatorShown(true);
    // Section -1 means no sort column, so rows stay in the order ShowLinks added them until a
    // header is clicked.
    m_view->header()->setSortIndicator(-1, Qt::AscendingOrder);
    m_view->header()->setSectionResizeMode(QHeaderView::Interactive);
    m_view->setColumnWidth(FileName, 160);
    m_view->setColumnWidth(LinkText, 200);
    m_view->setColumnWidth(Type, 60);
    m_view->setColumnWidth(Tag, 60);
    connect(m_view, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        // The view sorts the model itself, with no proxy between them, so the clicked view row is
        // also the model row whose address is opened.
        if (m_source && index.isValid())
            m_source->Open(m_model->item(index.row(), Address)->text());
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

void TframePageLinks::Refresh()
{
    if (!m_source)
        return;
    const QString url = m_source->CurrentUrl();
    const QString title = m_source->CurrentTitle();
    // The page answers later. The QPointer lets the callback notice that the widget was destroyed
    // meanwhile, and the address and title are captured now so that the rows describe the page as
    // it was when it was asked.
    QPointer<TframePageLinks> self(this);
    ReadWrittenLinks(m_source->Page(), [self, url, title](std::vector<TWrittenLink> links) {
        if (self)
            self->ShowLinks(url, title, links);
    });
}

void TframePageLinks::ShowLinks(const QString& pageUrl, const QString& title, const std::vector<TWrittenLink>& links)
{
    // Sorting is switched off while rows are appended, so each appendRow does not re-sort the view
    // and the page's own row stays first.
    m_view->setSortingEnabled(false);
    m_model->removeRows(0, m_model->rowCount());
    const std::string base = UrlBase(pageUrl.toStdString());
    QSet<QString> listed;
    auto addRow = [&](const QString& address, const QString& text, const QString& tag) {
        // Duplicates are matched by exact text, letter case included, and the first row wins.
        // Because the page is added first, a link back to the page itself is dropped.
        if (address.isEmpty() || listed.contains(address))
            return;
        listed.insert(address);
        const std::string name = UrlFileName(address.toStdString());
        const std::string ext = UrlFileExt(address.toStdString());
        QList<QStandardItem*> row;
        for (const QString& cell : { QString::fromStdString(name), text, QString::fromStdString(ext), tag, address })
            row.push_back(new QStandardItem(cell));
        // An address with no extension gets the icon for ".htm".
        row[FileName]->setIcon(FileTypeIcon(QString::fromStdString(ext.empty() ? std::string(".htm") : ext)));
        // Only the page's own row has an empty tag, which is why only that row is drawn bold.
        if (tag.isEmpty()) {
            QFont bold = row[FileName]->font();
            bold.setBold(true);
            for (QStandardItem* item : row)
                item->setFont(bold);
        }
        m_model->appendRow(row);
    };
    addRow(pageUrl, title, QString());
    for (const TWrittenLink& link : links) {
        // The href is trimmed before it is resolved against the page's folder. An empty href or
        // result is then skipped by addRow.
        const std::string resolved = ResolveUrl(link.href.trimmed().toStdString(), base);
        addRow(QString::fromStdString(resolved), link.text, link.tag);
    }
    m_view->setSortingEnabled(true);
    // Sorting is turned back on with no sort column, so the order just built is kept.
    m_view->header()->setSortIndicator(-1, Qt::AscendingOrder);
    emit refreshed();
}

} // namespace ks
