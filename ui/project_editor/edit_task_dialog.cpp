// The project editor: its pages, the tree that chooses them, the buttons.
#include "ui/project_editor/edit_task_dialog.h"

#include "engine/project/project.h"
#include "ui/common/editor_rules.h"
#include "ui/common/key_filter.h"
#include "ui/common/name_cleaning.h"
#include "ui/project_editor/file_types_page.h"
#include "ui/project_editor/filter_page.h"
#include "ui/project_editor/links_page.h"
#include "ui/project_editor/notes_page.h"
#include "ui/project_editor/project_page.h"
#include "ui/project_editor/schedule_page.h"
#include "ui/project_editor/summary_html.h"
#include "ui/project_editor/summary_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace ks {

namespace {

// One node of the page tree: its untranslated text and the index in kNodes of its parent node.
// BuildTree looks up the parent's item while it runs, so each node's parent must come earlier in
// the array than the node itself, as every entry here does.
struct TNodeText {
    const char* text;
    int parent; // index of the parent node, -1 for a root
};

// In the order of the pages; the leading blank of " 下载方法" belongs to it.
const std::array<TNodeText, TdlgEditTask::PageCount> kNodes { {
    { QT_TRANSLATE_NOOP("ks::TdlgEditTask", "方案"), -1 },
    { QT_TRANSLATE_NOOP("ks::TdlgEditTask", " 下载方法"), 0 },
    { QT_TRANSLATE_NOOP("ks::TdlgEditTask", "文件类型"), 1 },
    { QT_TRANSLATE_NOOP("ks::TdlgEditTask", "后继链接"), 1 },
    { QT_TRANSLATE_NOOP("ks::TdlgEditTask", "网址过滤器"), 1 },
    { QT_TRANSLATE_NOOP("ks::TdlgEditTask", "包含过滤器"), 4 },
    { QT_TRANSLATE_NOOP("ks::TdlgEditTask", "排除过滤器"), 4 },
    { QT_TRANSLATE_NOOP("ks::TdlgEditTask", "便笺"), 0 },
    { QT_TRANSLATE_NOOP("ks::TdlgEditTask", "计划"), 0 },
    { QT_TRANSLATE_NOOP("ks::TdlgEditTask", "汇总"), -1 },
} };

// True for the pages from MethodPage to NotesPage in enum order, which are indices 1 to 7. For
// example, FileTypesPage (2) shows the bar, while ProjectPage (0), SchedulePage (8) and
// SummaryPage (9) hide it.
bool ShowsTemplateBar(int page)
{
    return page >= TdlgEditTask::MethodPage && page <= TdlgEditTask::NotesPage;
}

} // namespace

// The steps run in a fixed order. The pages and the template combo must exist before
// FillTemplateCombo and ConnectChanges use them. ConnectChanges comes last, so building the tree
// and filling the combo call no handler yet.
TdlgEditTask::TdlgEditTask(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QCoreApplication::translate("ks::TdlgEditTask", kOwnCaption));
    setObjectName(QStringLiteral("dlgEditTask"));
    auto* layout = new QVBoxLayout(this);

    m_title = new QLabel(QCoreApplication::translate("ks::TdlgEditTask", kTitleText), this);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    // The title is 1.2 times the font's point size, so a 9 pt font becomes 10.8 pt.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.2);
    m_title->setFont(titleFont);
    // The label fills its own background in the palette's Base colour, so the title stands out as
    // a band against the window.
    m_title->setAutoFillBackground(true);
    m_title->setBackgroundRole(QPalette::Base);
    m_title->setMargin(6);
    layout->addWidget(m_title);

    auto* body = new QHBoxLayout;
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("tvPages"));
    m_tree->setHeaderHidden(true);
    m_tree->setFixedWidth(150);
    body->addWidget(m_tree);

    auto* right = new QVBoxLayout;
    m_templateBar = BuildTemplateBar();
    right->addWidget(m_templateBar);
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("pcPages"));
    // Each page gets the stack as its parent. The method and URL-filter pages are made inline
    // below and kept in no member.
    m_project = new TProjectPage(m_pages);
    m_fileTypes = new TFileTypesPage(m_pages);
    m_links = new TLinksPage(m_pages);
    m_include = new TFilterPage(TFilterPage::Include, m_pages);
    m_exclude = new TFilterPage(TFilterPage::Exclude, m_pages);
    m_notes = new TNotesPage(m_pages);
    m_schedule = new TSchedulePage(m_pages);
    m_summary = new TSummaryPage(m_pages);
    // The order must match TPage, because the stack index is the page number. PageChanged sets the
    // index from it and CurrentPage casts it straight back.
    const std::array<QWidget*, PageCount> pages { m_project, NewMethodPage(m_pages), m_fileTypes, m_links,
        NewUrlFiltersPage(m_pages), m_include, m_exclude, m_notes, m_schedule, m_summary };
    for (QWidget* page : pages)
        m_pages->addWidget(page);
    right->addWidget(m_pages, 1);
    body->addLayout(right, 1);
    layout->addLayout(body, 1);

    BuildButtons(layout);
    // BuildTree makes the first item current before ConnectChanges connects currentItemChanged. So
    // no PageChanged runs now: the stack stays on index 0 and the title keeps kTitleText.
    BuildTree();
    // This needs m_templateCombo, which BuildTemplateBar created above.
    FillTemplateCombo();
    ConnectChanges();
    // The first page has no template bar; the title stays until the first page change.
    m_templateBar->setVisible(false);
    resize(780, 580);
}

TdlgEditTask::~TdlgEditTask() = default;

// Each kNodes entry gets one tree item, and each item stores its page number in Qt::UserRole.
// ShowPage and PageChanged then map items to stack pages by that number, whatever the item's place
// in the tree.
void TdlgEditTask::BuildTree()
{
    std::array<QTreeWidgetItem*, PageCount> items {};
    for (std::size_t i = 0; i < kNodes.size(); ++i) {
        const QStringList text { QCoreApplication::translate("ks::TdlgEditTask", kNodes[i].text) };
        // A node with a negative parent becomes a top-level item; any other node hangs under the
        // item already built at its parent's index.
        items[i] = kNodes[i].parent < 0 ? new QTreeWidgetItem(m_tree, text)
                                        : new QTreeWidgetItem(items[static_cast<std::size_t>(kNodes[i].parent)], text);
        items[i]->setData(0, Qt::UserRole, static_cast<int>(i));
    }
    m_tree->expandAll();
    m_tree->setCurrentItem(items[0]);
    // Wide enough for the longest page name (they run longer in English).
    m_tree->resizeColumnToContents(0);
    // The width is the larger of the current fixed width and the column plus both frames plus 4
    // pixels. With a 170-pixel column and a 1-pixel frame, that gives max(150, 176) = 176. The
    // tree can widen here but never narrows below 150.
    m_tree->setFixedWidth(std::max(m_tree->width(), m_tree->columnWidth(0) + 2 * m_tree->frameWidth() + 4));
}

// The combo is editable, but Enter adds no item to its list. The key filter refuses characters
// that IsRefusedFileNameChar rejects, because the combo's text becomes a template file name in
// SaveTemplateClicked.
QWidget* TdlgEditTask::BuildTemplateBar()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(tr("模板:"), bar));
    m_templateCombo = new QComboBox(bar);
    m_templateCombo->setObjectName(QStringLiteral("cbTemplate"));
    m_templateCombo->setEditable(true);
    m_templateCombo->setInsertPolicy(QComboBox::NoInsert);
    m_templateCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // With this policy, the combo's width comes from 18 characters rather than from its longest
    // entry.
    m_templateCombo->setMinimumContentsLength(18);
    InstallKeyFilter(m_templateCombo->lineEdit(), IsRefusedFileNameChar);
    row->addWidget(m_templateCombo, 1);
    // The lambda builds one tool button from an object name, a text and tooltip that are
    // translated in this class's context, and a style icon. It adds the buttons to the row in call
    // order: save, delete, then folder.
    auto tool = [bar, row](const char* name, const char* text, const char* hint, QStyle::StandardPixmap icon) {
        auto* button = new QToolButton(bar);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(QCoreApplication::translate("ks::TdlgEditTask", text));
        button->setToolTip(QCoreApplication::translate("ks::TdlgEditTask", hint));
        button->setIcon(bar->style()->standardIcon(icon));
        row->addWidget(button);
        return button;
    };
    m_saveTemplate = tool("btnSaveTemplate", QT_TRANSLATE_NOOP("ks::TdlgEditTask", "保存"),
        QT_TRANSLATE_NOOP("ks::TdlgEditTask", "保存模板到磁盘"), QStyle::SP_DialogSaveButton);
    m_deleteTemplate = tool("btnDeleteTemplate", QT_TRANSLATE_NOOP("ks::TdlgEditTask", "删除"),
        QT_TRANSLATE_NOOP("ks::TdlgEditTask", "从磁盘删除这个模板"), QStyle::SP_TrashIcon);
    m_templatesFolder = tool("btnTemplatesFolder", QT_TRANSLATE_NOOP("ks::TdlgEditTask", "文件夹"),
        QT_TRANSLATE_NOOP("ks::TdlgEditTask", "探测模板文件夹并重命名，复制和删除档案资料。"), QStyle::SP_DirOpenIcon);
    return bar;
}

void TdlgEditTask::BuildButtons(QBoxLayout* layout)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    m_ok = new QPushButton(tr("确定(&O)"), this);
    m_ok->setObjectName(QStringLiteral("btnOK"));
    m_ok->setDefault(true);
    m_runNow = new QPushButton(tr("立即开始(&R)"), this);
    m_runNow->setObjectName(QStringLiteral("btnRunNow"));
    auto* cancel = new QPushButton(tr("取消(&C)"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    row->addWidget(m_ok);
    row->addWidget(m_runNow);
    row->addWidget(cancel);
    layout->addLayout(row);
    // This connects to the overridden accept, so clicking OK validates and saves before the dialog
    // closes. A failure keeps the dialog open.
    connect(m_ok, &QPushButton::clicked, this, &TdlgEditTask::accept);
    connect(m_runNow, &QPushButton::clicked, this, &TdlgEditTask::RunNow);
    connect(cancel, &QPushButton::clicked, this, &TdlgEditTask::reject);
}

void TdlgEditTask::ConnectChanges()
{
    // Choosing a tree item switches the stack, the title and the template bar.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &TdlgEditTask::PageChanged);
    // Any rule edit on these four pages blanks the template combo through RuleChanged.
    connect(m_fileTypes, &TFileTypesPage::ruleChanged, this, &TdlgEditTask::RuleChanged);
    connect(m_links, &TLinksPage::ruleChanged, this, &TdlgEditTask::RuleChanged);
    connect(m_include, &TFilterPage::ruleChanged, this, &TdlgEditTask::RuleChanged);
    connect(m_exclude, &TFilterPage::ruleChanged, this, &TdlgEditTask::RuleChanged);
    // A schedule choice may enable or disable "Run now", which is off while the choice is At.
    connect(m_schedule, &TSchedulePage::choiceChanged, this, &TdlgEditTask::EnableButtons);
    // AddressChanged runs first because it may rewrite the first line, the name and the
    // destination. EnableButtons then checks the result. AddressChanged's own edits fire
    // textChanged again, and its m_changingAddress flag stops that from recursing.
    connect(m_project->startLinks, &QPlainTextEdit::textChanged, this, [this] {
        AddressChanged();
        EnableButtons();
    });
    // textEdited fires only for the user's typing, so NameEdited decides m_keepName only from real
    // edits. textChanged also fires when AddressChanged sets the name, so the buttons follow that
    // too.
    connect(m_project->name, &QLineEdit::textEdited, this, &TdlgEditTask::NameEdited);
    connect(m_project->name, &QLineEdit::textChanged, this, &TdlgEditTask::EnableButtons);
    connect(m_project->destination, &QLineEdit::textChanged, this, &TdlgEditTask::EnableButtons);
    CleanAfterEdit(m_project->destination, CleanFolderName);
    CleanAfterChange(m_project->category->lineEdit(), [](const QString& text) {
        QString cleaned = CleanFolderName(text);
        cleaned.removeIf(IsRefusedCategoryChar);
        return cleaned;
    });
    // Once the user types a destination, AddressChanged stops deriving it from the name.
    connect(m_project, &TProjectPage::destinationTyped, this, [this] { m_destinationTyped = true; });
    // After the user types in the password box, CollectValues takes the typed text instead of the
    // stored password.
    connect(m_project->password, &QLineEdit::textEdited, this, [this] { m_passwordMasked = false; });
    // The click only records the request. SaveEdited clears the session after a successful save,
    // so Cancel leaves the session as it was.
    connect(m_project->clearSession, &QPushButton::clicked, this, [this] {
        m_clearSession = true;
        m_project->ShowSession(true, true);
    });
    // activated fires only for a user's choice. So the programmatic setCurrentIndex calls in
    // ShowValues and SaveTemplateAs do not reload a template file.
    connect(m_templateCombo, &QComboBox::activated, this, &TdlgEditTask::ChooseTemplate);
    connect(m_templateCombo, &QComboBox::editTextChanged, this, &TdlgEditTask::TemplateTextEdited);
    connect(m_saveTemplate, &QToolButton::clicked, this, &TdlgEditTask::SaveTemplateClicked);
    connect(m_deleteTemplate, &QToolButton::clicked, this, &TdlgEditTask::DeleteChosenTemplate);
    connect(m_templatesFolder, &QToolButton::clicked, this, &TdlgEditTask::OpenTemplatesFolder);
}

// The loop visits every item and makes current the one whose stored number matches. If no item
// matches, nothing changes. Once ConnectChanges has run, the change reaches PageChanged.
void TdlgEditTask::ShowPage(TPage page)
{
    QTreeWidgetItemIterator it(m_tree);
    for (; *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == page)
            m_tree->setCurrentItem(*it);
}

// This relies on the pages having been added to the stack in TPage order.
TdlgEditTask::TPage TdlgEditTask::CurrentPage() const
{
    return static_cast<TPage>(m_pages->currentIndex());
}

QString TdlgEditTask::TitleText() const
{
    return m_title->text();
}

// For a non-current item, the call returns without changing anything.
void TdlgEditTask::PageChanged()
{
    const QTreeWidgetItem* item = m_tree->currentItem();
    if (!item)
        return;
    const int page = item->data(0, Qt::UserRole).toInt();
    m_pages->setCurrentIndex(page);
    // For IncludePage through NotesPage (5 to 7), the title is the translated method text, " - ",
    // then the node's text; ExcludePage, for example, gets the method text followed by " - " and
    // its own node's text. Every other page gets a blank followed by its node's text, and since
    // the method text begins with a blank, all titles start with one.
    const QString node = item->text(0);
    // The pages below " 下载方法" that are not its own children say whose they are.
    m_title->setText(page >= IncludePage && page <= NotesPage
            ? QCoreApplication::translate("ks::TdlgEditTask", kNodes[MethodPage].text) + QStringLiteral(" - ") + node
            : QLatin1Char(' ') + node);
    m_templateBar->setVisible(ShowsTemplateBar(page));
    // The summary is rebuilt each time its page becomes current. ChooseTemplate and RuleChanged
    // call PageChanged while it is shown, so it follows their changes too.
    if (page == SummaryPage)
        m_summary->ShowHtml(SummaryPageHtml());
}

// Both buttons need at least one start-link line, a non-empty name and a non-empty destination.
// "Run now" is also turned off when the schedule choice is At.
void TdlgEditTask::EnableButtons()
{
    const bool complete = !StartLinkLines(m_project->startLinks->toPlainText()).isEmpty()
        && !m_project->name->text().isEmpty() && !m_project->destination->text().isEmpty();
    m_ok->setEnabled(complete);
    m_runNow->setEnabled(complete && m_schedule->Choice() != TScheduleChoice::At);
}

// Gathers the pages' current values and captions for the summary HTML. Nothing is written into the
// project.
TEditorSummary TdlgEditTask::Summary() const
{
    TEditorSummary s;
    s.name = m_project->name->text();
    s.folder = m_project->category->currentText();
    s.startLinks = StartLinkLines(m_project->startLinks->toPlainText());
    s.destination = m_project->destination->text();
    s.templateName = m_templateCombo->currentText();
    s.fileTypes = m_fileTypes->CheckedExtensions();
    s.depth = m_links->DepthCaption();
    s.pageLocation = m_links->PageLocationCaption();
    s.mediaLocation = m_links->ResourceLocationCaption();
    s.include = m_include->Entries();
    s.exclude = m_exclude->Entries();
    s.schedule = m_schedule->Choice();
    s.nextRun = m_schedule->NextRunText();
    s.scheduleText = m_schedule->ScheduleText();
    return s;
}

QString TdlgEditTask::SummaryPageHtml() const
{
    return SummaryHtml(Summary());
}

// FirstShow is deferred by a zero-length timer, so it runs after the show event has returned. The
// flag is tested again inside the lambda, because accept may already have called FirstShow, or a
// second show may have queued a second timer.
void TdlgEditTask::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_firstShown)
        return;
    // After the dialog is on screen, as the user would see it appear.
    QTimer::singleShot(0, this, [this] {
        if (!m_firstShown)
            FirstShow();
    });
}

namespace {

// A stateless editor: each Edit builds a dialog on the stack and destroys it on return.
class TEditTaskOnDemand final : public TProjectEditor {
public:
    // The file name is recorded before exec, and fileNameChanged compares it with the name
    // afterwards. saved is true only when the dialog was accepted and SaveEdited succeeded.
    TProjectEditResult Edit(TKSTask& task, const TProjectEditRequest& request, QWidget* parent) override
    {
        TdlgEditTask dialog(parent);
        dialog.Load(task, request);
        const std::string before = task.FileName;
        TProjectEditResult result;
        result.confirmed = dialog.exec() == QDialog::Accepted;
        result.saved = result.confirmed && dialog.Saved();
        result.fileNameChanged = task.FileName != before;
        return result;
    }
};

} // namespace

// The function-local static is built on first use and then shared by every caller.
TProjectEditor& ProjectEditorDialogs()
{
    static TEditTaskOnDemand editor; // holds nothing: one serves every caller
    return editor;
}

// This instance's widgets are not used here: the call is passed to the shared editor, which opens
// a fresh dialog.
TProjectEditResult TdlgEditTask::Edit(TKSTask& task, const TProjectEditRequest& request, QWidget* parent)
{
    return ProjectEditorDialogs().Edit(task, request, parent);
}

} // namespace ks
