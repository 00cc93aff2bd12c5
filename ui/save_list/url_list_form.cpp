/*
 * The save list pane: a toolbar of actions over a TSaveListModel shown in a tree view, with a hint
 * label in place of the list while the list is empty. Rows come from the page source (its address,
 * or the links ReadWrittenLinks reads), from the URL series dialog, or from drops of URLs, text or
 * HTML. Each path builds rows and hands them to the model, which drops duplicates. The model's
 * countChanged drives the hint, the enabled actions and this form's own countChanged. Column
 * visibility lives in two checkable actions and the settings, and SetColumns keeps at least one
 * column shown.
 */
#include "ui/save_list/url_list_form.h"

#include "content/link_parser.h"
#include "content/url.h"
#include "platform/settings.h"
#include "ui/browser/copy_scheme.h"
#include "ui/common/ui_texts.h"
#include "ui/common/wait_cursor.h"
#include "ui/save_list/page_source.h"
#include "ui/save_list/save_list_model.h"
#include "ui/save_list/url_series_dialog.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QStackedLayout>
#include <QToolBar>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

namespace ks {
namespace {

constexpr const char* kListSettingsKey = "Settings/Browser";

} // namespace

TformURLList::TformURLList(QWidget* parent)
    : QWidget(parent)
    , m_model(new TSaveListModel(this))
{
    setObjectName(QStringLiteral("TformURLList"));
    // Drops are taken by the form as a whole; the list's viewport refuses them so they reach
    // dropEvent here.
    setAcceptDrops(true);
    m_toolBar = new QToolBar(this);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    BuildActions();

    lvURLs = new QTreeView(this);
    lvURLs->setObjectName(QStringLiteral("lvURLs"));
    lvURLs->setModel(m_model);
    lvURLs->setRootIsDecorated(false);
    lvURLs->setUniformRowHeights(true);
    lvURLs->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvURLs->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The filter catches the Delete key in the list (see eventFilter).
    lvURLs->installEventFilter(this);
    lvURLs->viewport()->setAcceptDrops(false);
    connect(lvURLs, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        if (m_source && index.isValid())
            m_source->Open(m_model->Row(index.row()).address);
    });

    memoInfo = Kept(new QLabel(this), "text",
        QT_TRANSLATE_NOOP("ks::TformURLList",
            "浏览时把网页加入这个列表：点击“当前页网址”或“获得所有链接”，"
            "创建网址序列，或者把链接拖到这里。然后用下面的按钮把它们保存到方案中。"),
        "ks::TformURLList");
    memoInfo->setObjectName(QStringLiteral("memoInfo"));
    memoInfo->setWordWrap(true);
    memoInfo->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    memoInfo->setMargin(8);
    memoInfo->setStyleSheet(QStringLiteral("color: gray;"));

    auto* body = new QWidget(this);
    // The stacked layout shows either the hint or the list, chosen by UpdateHint.
    m_stack = new QStackedLayout(body);
    m_stack->addWidget(memoInfo);
    m_stack->addWidget(lvURLs);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(body, 1);

    // Every change in the row count refreshes the hint and the actions, then is passed on to this
    // form's listeners.
    connect(m_model, &TSaveListModel::countChanged, this, [this](int count) {
        UpdateHint();
        UpdateActions();
        emit countChanged(count);
    });
    // SetColumns writes the choice straight back to the settings, so a stored state with both
    // columns off is corrected to the title column.
    SetColumns(ReadSetting(kListSettingsKey, "URLListShowTitle", true),
        ReadSetting(kListSettingsKey, "URLListShowURL", false));
    UpdateHint();
    UpdateActions();
}

TformURLList::~TformURLList() = default;

void TformURLList::BuildActions()
{
    // The captions follow a change of language while the pane is open.
    auto make = [this](QAction*& action, const char* name, const char* caption, const char* hint) {
        // The context must match the one given to QT_TRANSLATE_NOOP, or the captions are not found
        // in the translation.
        const char* const context = "ks::TformURLList";
        action = new QAction(this);
        action->setObjectName(QString::fromLatin1(name));
        KeepText(action, "text", caption, context);
        // An empty hint means no tool tip, and the status tip falls back to the caption.
        if (*hint)
            KeepText(action, "toolTip", hint, context);
        KeepText(action, "statusTip", *hint ? hint : caption, context);
    };
    make(actURLListAddPageURL, "actURLListAddPageURL", QT_TRANSLATE_NOOP("ks::TformURLList", "当前页网址"), "");
    make(actURLListGetAllLinks, "actURLListGetAllLinks", QT_TRANSLATE_NOOP("ks::TformURLList", "获得所有链接"), "");
    // The caption "123..." is not marked for translation; only its hint is.
    make(actURLListCreateSeries, "actURLListCreateSeries", "123...",
        QT_TRANSLATE_NOOP("ks::TformURLList", "创建网址序列"));
    make(actURLListClearAll, "actURLListClearAll", QT_TRANSLATE_NOOP("ks::TformURLList", "清除所有"), "");
    make(actURLListShowTitle, "actURLListShowTitle", QT_TRANSLATE_NOOP("ks::TformURLList", "标题"), "");
    make(actURLListShowURL, "actURLListShowURL", QT_TRANSLATE_NOOP("ks::TformURLList", "网址"), "");
    actURLListShowTitle->setCheckable(true);
    actURLListShowURL->setCheckable(true);
    connect(actURLListAddPageURL, &QAction::triggered, this, &TformURLList::AddCurrentPage);
    connect(actURLListGetAllLinks, &QAction::triggered, this, &TformURLList::GetAllLinks);
    connect(actURLListCreateSeries, &QAction::triggered, this, &TformURLList::CreateSeries);
    connect(actURLListClearAll, &QAction::triggered, this, &TformURLList::ClearAll);
    // Switching one column off switches the other on when it was off too.
    connect(
        actURLListShowTitle, &QAction::triggered, this, [this](bool on) { SetColumns(on, on ? ShowsUrl() : true); });
    connect(
        actURLListShowURL, &QAction::triggered, this, [this](bool on) { SetColumns(on ? ShowsTitle() : true, on); });
    for (QAction* action : { actURLListAddPageURL, actURLListGetAllLinks, actURLListCreateSeries, actURLListClearAll })
        m_toolBar->addAction(action);
    m_toolBar->addSeparator();
    m_toolBar->addAction(actURLListShowTitle);
    m_toolBar->addAction(actURLListShowURL);
}

void TformURLList::SetSource(TPageSource* source)
{
    m_source = source;
    UpdateActions();
}

void TformURLList::UpdateActions()
{
    const QString url = m_source ? m_source->CurrentUrl() : QString();
    // Adding the current page needs a source and a non-empty address that IsStoredPageAddress does
    // not accept.
    actURLListAddPageURL->setEnabled(m_source && !url.isEmpty() && !IsStoredPageAddress(url));
    // Without a source this action is hidden rather than disabled.
    actURLListGetAllLinks->setVisible(m_source != nullptr);
    actURLListClearAll->setEnabled(m_model->Count() > 0);
}

void TformURLList::UpdateHint()
{
    m_stack->setCurrentWidget(m_model->Count() == 0 ? static_cast<QWidget*>(memoInfo) : lvURLs);
}

void TformURLList::AddUrlToList(const QString& title, const QString& address)
{
    // The model refuses empty and already-listed addresses silently.
    m_model->Add(title, address);
}

void TformURLList::AddCurrentPage()
{
    if (!m_source)
        return;
    const QString url = m_source->CurrentUrl();
    // The same checks as in UpdateActions guard a trigger that arrives while the action's state is
    // stale.
    if (url.isEmpty() || IsStoredPageAddress(url))
        return;
    AddUrlToList(m_source->CurrentTitle(), url);
}

void TformURLList::GetAllLinks()
{
    if (!m_source)
        return;
    // The base is taken when the links are requested, so the links resolve against the page that
    // was asked.
    const std::string base = UrlBase(m_source->CurrentUrl().toStdString());
    QPointer<TformURLList> self(this);
    ReadWrittenLinks(m_source->Page(), [self, base](std::vector<TWrittenLink> links) {
        // The form may have been destroyed before the page answered.
        if (!self)
            return;
        std::vector<TSaveListRow> rows;
        for (const TWrittenLink& link : links) {
            const QString href = link.href.trimmed();
            // Hrefs are trimmed, and empty ones or those IsStoredPageAddress accepts are skipped
            // before resolving.
            if (href.isEmpty() || IsStoredPageAddress(href))
                continue;
            const std::string address = ResolveUrl(href.toStdString(), base);
            if (address.empty())
                continue;
            const QString absolute = QString::fromStdString(address);
            // The link's text becomes the title, or the address itself when the text is empty.
            rows.push_back({ link.text.isEmpty() ? absolute : link.text, absolute });
        }
        // A single AddMany drops addresses already listed and repeats within the page, ignoring
        // letter case.
        self->m_model->AddMany(rows);
    });
}

void TformURLList::CreateSeries()
{
    // The dialog starts from the current address, or an empty one without a source.
    TdlgCreateURLSeries dialog(m_source ? m_source->CurrentUrl() : QString(), this);
    if (dialog.exec() == QDialog::Accepted)
        AddSeries(dialog.Addresses());
}

void TformURLList::AddSeries(const QStringList& addresses)
{
    TWaitCursor wait;
    // Updates are off while the possibly long series is inserted.
    lvURLs->setUpdatesEnabled(false);
    std::vector<TSaveListRow> rows;
    rows.reserve(static_cast<std::size_t>(addresses.size()));
    for (const QString& address : addresses)
        rows.push_back({ QString(), address });
    m_model->AddMany(rows);
    lvURLs->setUpdatesEnabled(true);
    // Series rows have no titles, so only the address column is shown afterwards, and that choice
    // is stored.
    SetColumns(false, true);
}

void TformURLList::ClearAll()
{
    m_model->Clear();
}

bool TformURLList::ShowsTitle() const
{
    return actURLListShowTitle->isChecked();
}

bool TformURLList::ShowsUrl() const
{
    return actURLListShowURL->isChecked();
}

void TformURLList::SetColumns(bool showTitle, bool showUrl)
{
    // At least one column always stays visible: asking for neither shows the title.
    if (!showTitle && !showUrl)
        showTitle = true;
    actURLListShowTitle->setChecked(showTitle);
    actURLListShowURL->setChecked(showUrl);
    WriteSetting(kListSettingsKey, "URLListShowTitle", showTitle);
    WriteSetting(kListSettingsKey, "URLListShowURL", showUrl);
    ApplyColumns();
}

void TformURLList::ApplyColumns()
{
    const bool title = ShowsTitle();
    const bool url = ShowsUrl();
    lvURLs->setColumnHidden(0, !title);
    lvURLs->setColumnHidden(1, !url);
    QHeaderView* header = lvURLs->header();
    // Each column gets its own resize mode below, so stretching the last section is switched off.
    header->setStretchLastSection(false);
    // Both: each as wide as its contents; one: it takes the width. Sizing
    // to contents reads only the rows in view, so a long list stays quick.
    header->setResizeContentsPrecision(50);
    for (int column = 0; column < 2; ++column)
        header->setSectionResizeMode(column, title && url ? QHeaderView::ResizeToContents : QHeaderView::Stretch);
}

void TformURLList::RemoveSelected()
{
    QList<int> rows;
    // selectedRows gives one index per fully selected row. RemoveRows sorts them and drops
    // duplicates.
    for (const QModelIndex& index : lvURLs->selectionModel()->selectedRows())
        rows.push_back(index.row());
    m_model->RemoveRows(rows);
}

bool TformURLList::eventFilter(QObject* watched, QEvent* event)
{
    // The Delete key in the list removes the selected rows, and returning true stops the view from
    // also handling the key.
    if (watched == lvURLs && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        RemoveSelected();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

int TformURLList::AddDropped(const QMimeData& data)
{
    std::vector<TSaveListRow> rows;
    // URLs come first, then plain text only when there is no HTML; HTML is parsed only when
    // neither applies.
    if (data.hasUrls() || (data.hasText() && !data.hasHtml())) {
        QStringList dropped;
        if (data.hasUrls()) {
            for (const QUrl& url : data.urls())
                dropped.push_back(url.toString(QUrl::FullyEncoded));
        } else {
            // Text is split into lines; any carriage return left on a line is removed by trimmed
            // below.
            dropped = data.text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        }
        // The address is kept as it was dropped: decoding it would change
        // an address ("%23" is part of a name, "#" starts a fragment).
        for (const QString& text : dropped) {
            const QString address = text.trimmed();
            if (address.isEmpty() || IsStoredPageAddress(address))
                continue;
            // When exactly one item is dropped and the drop's text differs from the address, that
            // text becomes the title. A URL dropped with the text "Home" is listed as "Home";
            // otherwise the title is the address itself.
            rows.push_back(
                { data.hasText() && dropped.size() == 1 && data.text().trimmed() != address ? data.text().trimmed()
                                                                                            : address,
                    address });
        }
    } else if (data.hasHtml()) {
        const std::string html = data.html().toStdString();
        // Dropped HTML has no address of its own: only its <base> makes its
        // relative links whole; without one, only absolute links count.
        TKSParser baseTag(html);
        // The parser is pointed at the HREF attribute of a BASE tag; its answer is the base that
        // PageHyperlinks resolves against.
        baseTag.CurrentTag = "BASE";
        baseTag.CurrentAttribute = "HREF";
        baseTag.TagSearchPos = 1;
        std::vector<std::string> links;
        PageHyperlinks(html, baseTag.FindTagAttribute(), links);
        for (const std::string& line : links) {
            // Each line holds an address, then optionally a tab and the link text. With no tab the
            // text is empty and the address's file name becomes the title.
            const std::size_t tab = line.find('\t');
            const QString address = QString::fromStdString(line.substr(0, tab));
            if (address.isEmpty() || IsStoredPageAddress(address))
                continue;
            const QString text = tab == std::string::npos ? QString() : QString::fromStdString(line.substr(tab + 1));
            rows.push_back(
                { text.isEmpty() ? QString::fromStdString(UrlFileName(address.toStdString())) : text, address });
        }
    }
    // The return value is the number of rows actually added after duplicates are dropped.
    return m_model->AddMany(rows);
}

void TformURLList::dragEnterEvent(QDragEnterEvent* event)
{
    // Only drags that carry URLs, HTML or text are accepted, matching the three branches of
    // AddDropped.
    if (event->mimeData()->hasUrls() || event->mimeData()->hasHtml() || event->mimeData()->hasText())
        event->acceptProposedAction();
}

void TformURLList::dropEvent(QDropEvent* event)
{
    AddDropped(*event->mimeData());
    // The drop is accepted even when no row was added.
    event->acceptProposedAction();
}

} // namespace ks
