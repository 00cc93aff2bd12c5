/*
 * Chooses and applies a project's start page in two steps on one stacked widget. The options page
 * is loaded from the task's stored choice, and a busy page is shown while ApplyStartPage runs.
 * Next collects the choice and refuses a named page outside the project's folder or a project that
 * is running. It then applies the choice and closes with OK, while a TFileError brings the options
 * page back. The task stays the caller's and is held by reference.
 */
#include "ui/dialogs/start_page_dialog.h"

#include "content/file_utils.h"
#include "content/local_path_guard.h"
#include "engine/app/running_project.h"
#include "engine/project/project.h"
#include "engine/project/start_page.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace ks {

namespace {

const char* const kCaption = QT_TRANSLATE_NOOP("ks::TdlgProjectStartPage", "设置方案起始页");

// The order matches the TStartPageType values: Next casts the checked index straight to the type,
// and index 1 is the named page.
constexpr std::array<const char*, 4> kTypeCaptions { QT_TRANSLATE_NOOP(
                                                         "ks::TdlgProjectStartPage", "使用最初保存的页面方案"),
    QT_TRANSLATE_NOOP("ks::TdlgProjectStartPage", "使用下列页"),
    QT_TRANSLATE_NOOP("ks::TdlgProjectStartPage", "创建和使用一个简单 TOC 页"),
    QT_TRANSLATE_NOOP("ks::TdlgProjectStartPage", "创建和使用一个框架 TOC 页") };
constexpr std::array<const char*, 4> kTypeNames { "rbFirstSaved", "rbSelected", "rbSimpleContents",
    "rbFramedContents" };

} // namespace

TdlgProjectStartPage::TdlgProjectStartPage(TKSTask& task, QWidget* parent)
    : QDialog(parent)
    , m_task(task)
{
    setWindowTitle(tr(kCaption));
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(BuildOptionsPage());
    m_pages->addWidget(BuildProgressPage());

    auto* buttons = new QDialogButtonBox(this);
    // ActionRole, not AcceptRole: the box never accepts by itself, and Next decides whether the
    // dialog closes.
    m_next = buttons->addButton(tr("下一步 >"), QDialogButtonBox::ActionRole);
    m_next->setObjectName(QStringLiteral("btnNext"));
    m_next->setDefault(true);
    buttons->addButton(tr("取消"), QDialogButtonBox::RejectRole);
    connect(m_next, &QPushButton::clicked, this, &TdlgProjectStartPage::Next);
    connect(buttons, &QDialogButtonBox::rejected, this, &TdlgProjectStartPage::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addWidget(buttons);
    ShowStoredChoice();
}

QWidget* TdlgProjectStartPage::BuildOptionsPage()
{
    auto* page = new QWidget(this);
    auto* group = new QGroupBox(tr("选择/创建一个起始页: "), page);
    auto* groupLayout = new QVBoxLayout(group);
    for (std::size_t type = 0; type < m_types.size(); ++type) {
        m_types[type]
            = new QRadioButton(QCoreApplication::translate("ks::TdlgProjectStartPage", kTypeCaptions[type]), group);
        m_types[type]->setObjectName(QString::fromLatin1(kTypeNames[type]));
        groupLayout->addWidget(m_types[type]);
        // The line edit goes right under the second button, the one it belongs to.
        if (type == 1) {
            m_page = new QLineEdit(group);
            m_page->setObjectName(QStringLiteral("edSelectedPage"));
            m_page->setMinimumWidth(320);
            groupLayout->addWidget(m_page);
        }
        // The page edit is for "使用下列页" only.
        connect(m_types[type], &QRadioButton::toggled, this, [this] { m_page->setEnabled(ChosenType() == 1); });
    }
    m_autorun = new QCheckBox(tr("创建一个 Autorun.inf 文件"), page);
    m_autorun->setObjectName(QStringLiteral("cbCreateAutorun"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group);
    layout->addWidget(m_autorun);
    layout->addStretch(1);
    return page;
}

QWidget* TdlgProjectStartPage::BuildProgressPage()
{
    auto* page = new QWidget(this);
    m_progress = new QProgressBar(page);
    // A 0..0 range makes the bar a busy indicator, because the work reports no progress.
    m_progress->setRange(0, 0);
    auto* layout = new QVBoxLayout(page);
    layout->addStretch(1);
    layout->addWidget(m_progress);
    layout->addStretch(1);
    return page;
}

void TdlgProjectStartPage::ShowStoredChoice()
{
    const auto type = static_cast<std::size_t>(m_task.StartPageType);
    // A stored type out of range falls back to the first button instead of indexing past the
    // array.
    m_types[type < m_types.size() ? type : 0]->setChecked(true);
    m_page->setText(QString::fromStdString(m_task.SelectedStartPage));
    m_page->setEnabled(ChosenType() == 1);
    m_autorun->setChecked(m_task.CreateAutorun);
}

int TdlgProjectStartPage::ChosenType() const
{
    for (std::size_t type = 0; type < m_types.size(); ++type)
        if (m_types[type] && m_types[type]->isChecked())
            return static_cast<int>(type);
    return 0;
}

void TdlgProjectStartPage::Next()
{
    TStartPageChoice choice;
    choice.type = static_cast<TStartPageType>(ChosenType());
    choice.createAutorun = m_autorun->isChecked();
    if (choice.type == TStartPageType::Selected) {
        choice.selectedPage = m_page->text().toStdString();
        // The page opens from the launcher and the disc: one of the site's own.
        const std::string folder = IncludeTrailingSlash(m_task.Destination);
        // An empty name passes; a name with a leading slash, or one that IsInsideFolder places
        // outside the destination folder, is refused and the dialog stays on the options page.
        if (!choice.selectedPage.empty()
            && (choice.selectedPage.front() == '/' || !IsInsideFolder(folder + choice.selectedPage, folder))) {
            QMessageBox::warning(
                this, tr(kCaption), QCoreApplication::translate("ks::TdlgProjectStartPage", kPageOutsideText));
            return;
        }
    }
    // A run may have started while the dialog was open: its file is not
    // saved under it.
    if (HoldsRunningProject(m_task.FileName)) {
        QMessageBox::warning(
            this, tr(kCaption), QCoreApplication::translate("ks::EngineTexts", kEditRunningProjectHint));
        return;
    }
    m_pages->setCurrentIndex(1);
    m_next->setEnabled(false);
    // Lets the busy page paint before ApplyStartPage holds up the event loop.
    QCoreApplication::processEvents();
    try {
        ApplyStartPage(m_task, choice);
    } catch (const TFileError& error) {
        // Only TFileError is caught here: the options page and Next come back so the user can try
        // again.
        m_pages->setCurrentIndex(0);
        m_next->setEnabled(true);
        QMessageBox::critical(this, tr(kCaption), QString::fromStdString(error.what()));
        return;
    }
    // Reached only when ApplyStartPage returned without throwing.
    accept();
}

} // namespace ks
