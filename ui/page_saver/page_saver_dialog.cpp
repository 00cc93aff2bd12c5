/*
 * Takes a list of addresses, sets up a new page-saver project or opens an existing one, and saves
 * the pages into it one at a time. Save checks the name and folder, writes the project, builds a
 * TPageSaver and starts two timers. SaveTick, on the window's thread, then walks the thumbnail
 * strip: it starts one worker thread per loaded page, collects the outcome once m_workerDone is
 * set, and at the end runs the saver's Finish on a worker as well. Each list row carries its
 * address in UserRole and a failed flag in UserRole + 1, and m_saved, m_failed and m_failures
 * record the results. reject stops the worker, counts a page already stored, and finishes the
 * saver before closing.
 */
#include "ui/page_saver/page_saver_dialog.h"

#include "content/file_utils.h"
#include "content/text_utils.h"
#include "engine/app/app_context.h"
#include "engine/app/crawl_options.h"
#include "engine/page_saver/page_saver.h"
#include "engine/page_saver/page_saver_project.h"
#include "engine/project/project.h"
#include "engine/run/post_run_passes.h"
#include "render/browser/inert_document.h"
#include "ui/browser/browser_cookies.h"
#include "ui/common/key_filter.h"
#include "ui/common/ui_texts.h"
#include "ui/page_saver/project_name_rules.h"
#include "ui/page_saver/thumbnail_strip.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QListWidgetItem>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace ks {
namespace {

// SaveTick polls at this rate, so a worker that has finished is noticed at the next tick, up to
// 200 ms later.
constexpr int kSaveInterval = 200;
// The progress labels are refreshed from the saver every 250 ms.
constexpr int kStatusInterval = 250;

void SetTextIfChanged(QLabel* label, const QString& text)
{
    // Skipping an equal text spares a repaint on every status tick.
    if (label->text() != text)
        label->setText(text);
}

// The list's rows are the addresses still to save, and those that failed
// with their reasons; each row keeps its address.
QListWidgetItem* RowOf(const QListWidget& list, const QString& address)
{
    // Rows flagged as failed are skipped, so among duplicate addresses the first unflagged row is
    // returned. Once that row is flagged or deleted, the next call finds the following one.
    // Returns nullptr when no unflagged row is left.
    for (int row = 0; row < list.count(); ++row)
        if (list.item(row)->data(Qt::UserRole).toString() == address
            && !list.item(row)->data(Qt::UserRole + 1).toBool())
            return list.item(row);
    return nullptr;
}

} // namespace

// Builds both panels with the progress panel hidden and fills the list with one row per requested
// address. Nothing is saved until Save runs: a new project waits for the user to confirm the
// suggested name and folder, and an existing one is started from showEvent.
TdlgPageSaverProject::TdlgPageSaverProject(TPageSaverRequest request, QWebEngineProfile* profile, QWidget* parent)
    : QDialog(parent)
    , m_request(std::move(request))
    , m_profile(profile)
{
    setObjectName(QStringLiteral("TdlgPageSaverProject"));
    setWindowTitle(m_request.projectFile.isEmpty() ? tr("新建网页保存方案") : tr("添加到页面保存方案"));
    // Its cookies are copied into the saver before each page starts.
    m_cookies = new TBrowserCookieJar(profile, this);

    lbURLs = new QListWidget(this);
    lbURLs->setObjectName(QStringLiteral("lbURLs"));
    for (const QString& address : m_request.addresses) {
        auto* row = new QListWidgetItem(address, lbURLs);
        // The address is kept apart from the text because MarkFailed later rewrites the text with
        // a reason.
        row->setData(Qt::UserRole, address);
    }
    lbURLs->setMinimumHeight(80);

    actSave = new QAction(tr("保存"), this);
    actSave->setObjectName(QStringLiteral("actSave"));
    connect(actSave, &QAction::triggered, this, &TdlgPageSaverProject::Save);

    m_projectPanel = BuildProjectPanel();
    m_progressPanel = BuildProgressPanel();
    m_progressPanel->hide();

    auto* buttons = new QDialogButtonBox(this);
    btnSave = buttons->addButton(tr("保存"), QDialogButtonBox::ActionRole);
    // The button and showEvent both reach Save through actSave, so disabling the action stops
    // every route.
    connect(btnSave, &QPushButton::clicked, actSave, &QAction::trigger);
    btnCancel = buttons->addButton(tr("取消(&C)"), QDialogButtonBox::RejectRole);
    // Cancel and Escape both land in the overridden reject, which stops any saving in progress.
    connect(buttons, &QDialogButtonBox::rejected, this, &TdlgPageSaverProject::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_projectPanel);
    layout->addWidget(m_progressPanel);
    layout->addWidget(lbURLs, 1);
    layout->addWidget(buttons);
    resize(720, 480);

    // The timers are only wired here; Save starts them.
    m_saveTimer.setInterval(kSaveInterval);
    connect(&m_saveTimer, &QTimer::timeout, this, &TdlgPageSaverProject::SaveTick);
    m_statusTimer.setInterval(kStatusInterval);
    connect(&m_statusTimer, &QTimer::timeout, this, &TdlgPageSaverProject::ShowStatus);

    // An existing project supplies its own name and folder in Save, so nothing is suggested for
    // it.
    if (m_request.projectFile.isEmpty())
        SuggestNameAndFolder();
}

TdlgPageSaverProject::~TdlgPageSaverProject()
{
    StopWorker();
}

QWidget* TdlgPageSaverProject::BuildProjectPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("ProjectPanel"));
    edProjectName = new QLineEdit(panel);
    edProjectName->setObjectName(QStringLiteral("edProjectName"));
    edSaveTo = new QLineEdit(panel);
    edSaveTo->setObjectName(QStringLiteral("edSaveTo"));
    edSaveTo->setMinimumWidth(380);
    btnSaveTo = new QToolButton(panel);
    btnSaveTo->setObjectName(QStringLiteral("btnSaveTo"));
    btnSaveTo->setText(QStringLiteral("..."));
    btnSaveTo->setToolTip(tr("选择一个文件夹"));
    connect(btnSaveTo, &QToolButton::clicked, this, &TdlgPageSaverProject::ChooseFolder);
    cbSaveAsShown = new QCheckBox(tr("按显示的样子保存网页（脚本运行之后的内容）"), panel);
    cbSaveAsShown->setObjectName(QStringLiteral("cbSaveAsShown"));
    // Key presses in both fields go through eventFilter, which swallows refused characters. Each
    // field is also given its cleaning function through CleanAfterEdit.
    edProjectName->installEventFilter(this);
    edSaveTo->installEventFilter(this);
    CleanAfterEdit(edProjectName, CleanProjectNameText);
    CleanAfterEdit(edSaveTo, CleanSaveToText);

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(edSaveTo, 1);
    folderRow->addWidget(btnSaveTo);
    auto* form = new QFormLayout(panel);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(tr("方案名称:"), edProjectName);
    form->addRow(tr("保存到:"), folderRow);
    form->addRow(QString(), cbSaveAsShown);
    return panel;
}

QWidget* TdlgPageSaverProject::BuildProgressPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("ProgressPanel"));
    m_totalBytes = new QLabel(QStringLiteral("0"), panel);
    m_totalFiles = new QLabel(QStringLiteral("0"), panel);
    m_status = new QLabel(panel);
    m_status->setObjectName(QStringLiteral("StatusLabel"));
    m_status->setTextFormat(Qt::PlainText);
    m_progressText = new QLabel(panel);
    // Labels of a fixed size: a new text then repaints the label alone
    // instead of laying the dialog out again several times a second.
    const int line = m_status->fontMetrics().height() + 4;
    m_status->setFixedSize(640, line);
    m_progressText->setFixedSize(640, line);
    for (QLabel* total : { m_totalBytes, m_totalFiles })
        total->setFixedSize(total->fontMetrics().horizontalAdvance(QStringLiteral("000,000,000,000")), line);
    m_progress = new QProgressBar(panel);
    m_progress->setTextVisible(false);
    // The strip changes with every page; in a view of its own its changes
    // stay inside it instead of laying the whole dialog out again.
    auto* stripView = new QScrollArea(panel);
    stripView->setFrameShape(QFrame::NoFrame);
    stripView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    stripView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_strip = new TThumbnailStrip(m_profile);
    m_strip->setObjectName(QStringLiteral("ThumbnailStrip"));
    // The strip is sized for kMaxThumbs slots of 112 pixels each; the scroll area shows what fits.
    m_strip->resize(TThumbnailStrip::kMaxThumbs * 112, m_strip->minimumHeight());
    stripView->setWidget(m_strip);
    stripView->setFixedHeight(m_strip->minimumHeight() + 20);

    auto* totals = new QHBoxLayout;
    totals->addWidget(new QLabel(tr("总的字节:"), panel));
    totals->addWidget(m_totalBytes);
    totals->addSpacing(24);
    totals->addWidget(new QLabel(tr("总的文件:"), panel));
    totals->addWidget(m_totalFiles);
    totals->addStretch(1);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(totals);
    layout->addWidget(m_status);
    layout->addWidget(m_progressText);
    layout->addWidget(m_progress);
    layout->addWidget(stripView);
    return panel;
}

void TdlgPageSaverProject::SuggestNameAndFolder()
{
    // Both the title and the first address go to the naming rules, with an empty address when the
    // list is empty. The folder is then derived from the chosen name.
    const std::string name = SuggestPageSaverProjectName(m_request.title.toStdString(),
        m_request.addresses.isEmpty() ? std::string() : m_request.addresses.first().toStdString());
    edProjectName->setText(QString::fromStdString(name));
    edSaveTo->setText(QString::fromStdString(PageSaverSiteFolder(name)));
}

void TdlgPageSaverProject::ChooseFolder()
{
    const QString current = edSaveTo->text();
    // The folder picker opens at the current folder if it exists, and otherwise at the user's
    // websites folder.
    const QString start
        = FolderExists(current.toStdString()) ? current : QString::fromStdString(App().MyWebsitesFolder());
    const QString folder = QFileDialog::getExistingDirectory(this, tr("浏览文件夹"), start);
    // An empty result means the picker was cancelled, so the field keeps its text.
    if (folder.isEmpty())
        return;
    // The path is cleaned like typed text, so it has '/' separators and a trailing '/'. The cursor
    // then moves to its end.
    edSaveTo->setText(CleanSaveToText(folder));
    edSaveTo->setCursorPosition(static_cast<int>(edSaveTo->text().size()));
}

void TdlgPageSaverProject::SetThumbTimeout(int milliseconds)
{
    m_strip->SetTimeout(milliseconds);
}

QString TdlgPageSaverProject::ProjectFile() const
{
    // Before Save creates the project, this returns the requested file, which is empty for a new
    // project.
    return m_project ? QString::fromStdString(m_project->FileName()) : m_request.projectFile;
}

bool TdlgPageSaverProject::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses in the two fields are checked. A key with no text, such as an arrow key,
    // matches no refused character and passes.
    if (event->type() == QEvent::KeyPress && (watched == edProjectName || watched == edSaveTo)) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        const bool refused = watched == edProjectName ? RefusedInProjectName(text) : RefusedInSaveTo(text);
        if (refused) {
            QApplication::beep();
            // Returning true consumes the key, so the field never sees it.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TdlgPageSaverProject::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Adding to an existing project needs no input, so the save starts as soon as the dialog is
    // shown. The zero-delay timer lets the show complete first, and m_started keeps a later show
    // from triggering it again.
    if (!m_request.projectFile.isEmpty() && !m_started)
        QTimer::singleShot(0, this, [this] { actSave->trigger(); });
}

void TdlgPageSaverProject::Save()
{
    // A trigger after saving has begun is ignored.
    if (m_started)
        return;
    QString projectFile = m_request.projectFile;
    QString folder = CleanSaveToText(edSaveTo->text());
    if (!projectFile.isEmpty()) {
        // Adding to a project: its own name and folder.
        const std::unique_ptr<TKSTask> task = TKSTask::LoadProject(projectFile.toStdString());
        if (!task) {
            QMessageBox::warning(this, QStringLiteral("Kestrow"), tr("无法打开项目文件：%1").arg(projectFile));
            return;
        }
        edProjectName->setText(QString::fromStdString(task->ProjectName()));
        folder = QString::fromStdString(task->Destination);
        edSaveTo->setText(folder);
    } else {
        const QString name = CleanProjectNameText(edProjectName->text()).trimmed();
        // The name is cleaned and trimmed first, so a name made only of refused characters or
        // spaces counts as empty.
        if (name.isEmpty() || folder.isEmpty()) {
            QApplication::beep();
            edProjectName->setFocus();
            return;
        }
        projectFile = QString::fromStdString(PageSaverProjectPath(name.toStdString()));
    }
    // A relative folder would put the files wherever the program runs.
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder)) {
        QMessageBox::warning(this, QStringLiteral("Kestrow"), tr("一个有效的文件夹是必须的"));
        edSaveTo->setFocus();
        return;
    }
    QStringList webPages;
    QStringList refused;
    // Addresses are read from the rows rather than the request. Those IsSaveablePageAddress
    // refuses are never fetched; they are reported as failures once saving begins.
    for (int i = 0; i < lbURLs->count(); ++i) {
        const QString address = lbURLs->item(i)->data(Qt::UserRole).toString();
        (IsSaveablePageAddress(address.toStdString()) ? webPages : refused).push_back(address);
    }
    m_project = std::make_unique<TPageSaverProject>(projectFile.toStdString(), folder.toStdString());
    // Written before the first page is fetched: a save that stops or fails
    // can be tried again from the project.
    try {
        std::vector<std::string> pending;
        for (const QString& address : webPages)
            pending.push_back(address.toStdString());
        m_project->BeginSaving(pending);
    } catch (const std::exception& error) {
        // The project is dropped and m_started stays false, so the user can press Save again.
        m_project.reset();
        QMessageBox::warning(this, QStringLiteral("Kestrow"), QString::fromStdString(error.what()));
        return;
    }
    // From here on Save cannot run again, and the fields give way to the progress panel.
    m_started = true;
    actSave->setEnabled(false);
    btnSave->setEnabled(false);
    m_projectPanel->hide();
    m_progressPanel->show();
    // Refused addresses count as failures, so they keep the dialog open at the end.
    for (const QString& address : refused)
        MarkFailed(address, tr("没有保存：只保存网页 (http, https)"));

    TPageSaverSetup setup;
    setup.folder = m_project->Destination();
    setup.listFile = m_project->ListFile();
    // Without a profile, the user agent is left empty.
    setup.userAgent = m_profile ? m_profile->httpUserAgent().toStdString() : std::string();
    // The page's downloads reach the network as a crawl's transfers do:
    // through the user's proxy, within the same limits.
    const TCrawlOptions options = CrawlOptionsOf(App());
    setup.maxFileSize = options.maxFileSize;
    setup.connection = options.connection;
    setup.insertPageInfo = m_request.insertPageInfo;
    setup.nameAndVersion = m_request.nameAndVersion.toStdString();
    setup.homeAddress = m_request.homeAddress.toStdString();
    setup.pageInfoCaptions = PageInfoCaptionsNow();
    m_saver = std::make_unique<TPageSaver>(std::move(setup));
    m_saver->LoadLists();

    // Handing the saveable addresses to the strip starts their thumbnails loading; SaveTick picks
    // pages from it as they load.
    m_strip->SetAddresses(webPages);
    // A placeholder range until the first ShowStatus sets the saver's real total.
    m_progress->setRange(0, 1);
    m_saveTimer.start();
    m_statusTimer.start();
}

// One step of the save: collect a finished page, start the next page whose
// thumbnail has loaded, drop failed thumbnails, finish when none is left.
void TdlgPageSaverProject::SaveTick()
{
    // While a worker thread exists, nothing else starts. Once it has set m_workerDone it is
    // joined, and then either the finishing pass ends the dialog or the page's outcome is
    // collected.
    if (m_worker.joinable()) {
        if (!m_workerDone)
            return;
        m_worker.join();
        // m_finishing tells the finish worker apart from a page worker. The final status is shown
        // before Finished decides whether to close.
        if (m_finishing) {
            m_saveTimer.stop();
            m_statusTimer.stop();
            ShowStatus();
            Finished();
            return;
        }
        PageDone();
        return;
    }
    // m_current stays set from the moment a page is chosen until PageDone. While the inert
    // document is being taken no thread exists yet, and this guard stops a second page from
    // starting in that gap.
    if (!m_current.isEmpty())
        return; // waiting for the page's document
    // An empty strip means every page was saved, failed or removed, so the closing pass begins.
    if (m_strip->Count() == 0) {
        StartFinish();
        return;
    }
    // At most one change per tick, in strip order: either a failed thumbnail is removed and
    // reported, or the first loaded thumbnail marked for saving is started.
    for (int i = 0; i < m_strip->Count(); ++i) {
        TframeWBThumb* thumb = m_strip->Thumb(i);
        // A null slot ends the scan: StartThumbs always fills the lowest empty slot and removals
        // close gaps, so no live thumbnail follows it.
        if (!thumb)
            break;
        if (thumb->Status() == TWBThumbStatus::tsFailed) {
            // For example, a 30000 ms timeout reads as 30 seconds, and dividing by 1000.0 keeps a
            // fraction such as 2.5.
            const QString reason = thumb->Failure() == TThumbFailure::TimedOut
                ? tr("没有保存：页面在 %1 秒内没有载入完").arg(thumb->TimeoutMs() / 1000.0)
                : tr("没有保存：页面无法载入（服务器没有回答，或者拒绝了它）");
            const QString address = m_strip->Address(i);
            // The tick returns right after the removal, because indices past this one have
            // shifted.
            m_strip->RemoveAt(i);
            MarkFailed(address, reason);
            return;
        }
        // Thumbnails still loading, or whose action is not taSave, are passed over for now.
        if (thumb->Status() != TWBThumbStatus::tsBrowseComplete || thumb->Action() != TWBThumbAction::taSave)
            continue;
        // Marking it as saving makes later ticks skip it.
        thumb->SetStatus(TWBThumbStatus::tsSaving);
        m_current = m_strip->Address(i);
        // As-shown saving first takes the scripts out of the live page and hands its HTML over
        // later. QPointer and the address check make a late callback do nothing once the dialog
        // has gone, moved on or begun closing. Without a page, the address is saved as served.
        if (cbSaveAsShown->isChecked() && thumb->View()->page()) {
            QPointer<TdlgPageSaverProject> self(this);
            const QString address = m_current;
            TakeInertDocument(*thumb->View()->page(), [self, address](const QString& html) {
                if (self && self->m_current == address && !self->m_closing)
                    self->StartPage(html);
            });
        } else {
            StartPage(std::nullopt);
        }
        return;
    }
}

// Builds the page description on the window's thread and runs SavePage on a worker. The result
// comes back through m_outcome and m_workerDone, which SaveTick reads.
void TdlgPageSaverProject::StartPage(std::optional<QString> shown)
{
    TPageToSave page;
    page.address = m_current.toStdString();
    // The title comes from the thumbnail's loaded page. For the first requested address, the
    // request's title is used when the page gave none.
    for (int i = 0; i < m_strip->Count(); ++i)
        if (m_strip->Address(i) == m_current && m_strip->Thumb(i) && m_strip->Thumb(i)->View()->page())
            page.title = m_strip->Thumb(i)->View()->page()->title().toStdString();
    if (page.title.empty() && m_current == m_request.addresses.value(0))
        page.title = m_request.title.toStdString();
    if (shown)
        page.shownDocument = shown->toStdString();
    // Cookies are copied here before each page, so the worker never reads the browser's cookie jar
    // itself.
    m_saver->SetCookies(m_cookies->Cookies());
    m_workerDone = false;
    m_pageRunning = true;
    // The thread captures this; StopWorker joins it in the destructor and in reject before members
    // go away.
    m_worker = std::thread([this, page = std::move(page)] {
        TPageSaveOutcome outcome = m_saver->SavePage(page);
        // The project file is written here too, off the window's thread.
        // A page whose own file was stored is listed: it joins the project
        // even when a stop left some of its resources out.
        if (PageStored(outcome)) {
            try {
                m_project->AddSavedPage(page.address, m_saver->RenameList());
            } catch (const std::exception& error) {
                m_projectError = error.what();
                outcome = TPageSaveOutcome::Failed;
            }
        }
        // The outcome is stored before m_workerDone, so a tick that sees the flag set reads the
        // final outcome.
        m_outcome = static_cast<int>(outcome);
        m_workerDone = true;
    });
}

// Runs after the worker is joined. It clears m_current so the next page may start, removes the
// page's thumbnail and records the outcome.
void TdlgPageSaverProject::PageDone()
{
    const auto outcome = static_cast<TPageSaveOutcome>(m_outcome.load());
    const QString address = m_current;
    m_current.clear();
    m_pageRunning = false;
    for (int i = 0; i < m_strip->Count(); ++i) {
        if (m_strip->Address(i) == address) {
            m_strip->RemoveAt(i);
            break;
        }
    }
    if (PageStored(outcome)) {
        m_saved.push_back(address);
        // A stored page's row is deleted, so the list ends up holding only failures.
        delete RowOf(*lbURLs, address);
    } else if (!m_projectError.empty()) {
        MarkFailed(address, tr("没有保存：%1").arg(QString::fromStdString(m_projectError)));
    } else if (outcome == TPageSaveOutcome::Failed) {
        MarkFailed(address, tr("没有保存：无法下载页面"));
    } else {
        MarkFailed(address, tr("没有保存：已取消"));
    }
}

void TdlgPageSaverProject::MarkFailed(const QString& address, const QString& reason)
{
    // The two lists grow together, so entry i of m_failures explains entry i of m_failed.
    m_failed.push_back(address);
    m_failures.push_back(reason);
    QListWidgetItem* row = RowOf(*lbURLs, address);
    // When no unflagged row is left for the address, a new row is appended for it.
    if (!row) {
        row = new QListWidgetItem(lbURLs);
        row->setData(Qt::UserRole, address);
    }
    // The flag keeps RowOf from returning this row again.
    row->setData(Qt::UserRole + 1, true);
    row->setText(address + QStringLiteral("  —  ") + reason);
    row->setToolTip(reason);
    row->setForeground(QColor(0xb0, 0, 0));
}

// Every page is done: with nothing failed the dialog closes; otherwise it
// stays, listing what was not saved and why, until the user closes it.
void TdlgPageSaverProject::Finished()
{
    if (m_failed.isEmpty()) {
        accept();
        return;
    }
    // From now on, reject closes the dialog, with Accepted if at least one page was saved.
    m_finished = true;
    m_status->setText(tr("有 %1 个页面没有保存，原因列在下面。").arg(m_failed.size()));
    btnCancel->setText(tr("关闭"));
}

// Finish runs on a worker like a page does, so the window stays responsive. SaveTick sees
// m_finishing when it joins that worker.
void TdlgPageSaverProject::StartFinish()
{
    m_finishing = true;
    SetTextIfChanged(m_status, tr("正在放弃..."));
    m_workerDone = false;
    m_worker = std::thread([this] {
        m_saver->Finish();
        m_workerDone = true;
    });
}

void TdlgPageSaverProject::ShowStatus()
{
    if (!m_saver)
        return;
    const TPageSaverProgress progress = m_saver->Progress();
    // While finishing, the saver's own texts are not shown, so the status set by StartFinish
    // stays.
    if (!m_finishing) {
        SetTextIfChanged(m_status, EngineText(progress.statusText));
        SetTextIfChanged(m_progressText, EngineText(progress.progressText));
    }
    // Each value is set only when it has changed, to spare a repaint every 250 ms.
    if (m_progress->maximum() != progress.total)
        m_progress->setMaximum(progress.total);
    if (m_progress->value() != progress.done)
        m_progress->setValue(progress.done);
    SetTextIfChanged(m_totalFiles, QString::number(progress.filesSaved));
    // Bytes use the user's locale grouping; for example, 1234567 shows as 1,234,567 in English.
    SetTextIfChanged(m_totalBytes, QLocale().toString(progress.bytesSaved));
}

// Abort is called before join so the worker is told to stop rather than joined blindly. Both the
// destructor and reject rely on this.
void TdlgPageSaverProject::StopWorker()
{
    if (m_saver)
        m_saver->Abort();
    if (m_worker.joinable())
        m_worker.join();
}

void TdlgPageSaverProject::reject()
{
    // After a finish that listed failures, closing reports Accepted when at least one page was
    // saved.
    if (m_finished) {
        done(m_saved.isEmpty() ? QDialog::Rejected : QDialog::Accepted);
        return;
    }
    // A repeat reject while closing is ignored.
    if (m_closing)
        return;
    m_closing = true;
    m_saveTimer.stop();
    m_statusTimer.stop();
    // Read before StopWorker: when the finishing pass was running, its Finish has completed once
    // the worker is joined, so it is not run a second time.
    const bool wasFinishing = m_finishing;
    StopWorker();
    // What was saved before the stop is listed already; it is relinked too,
    // so the saved pages open offline.
    if (m_saver && !wasFinishing) {
        // A page whose own file was stored before the stop has joined the
        // project: it is counted as saved.
        if (m_pageRunning && PageStored(static_cast<TPageSaveOutcome>(m_outcome.load())))
            PageDone();
        // Runs on the window's thread, after the worker has been joined.
        m_saver->Finish();
    }
    // A dialog that never started saving has no saver and simply closes.
    QDialog::reject();
}

} // namespace ks
