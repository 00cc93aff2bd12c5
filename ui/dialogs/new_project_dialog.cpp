/*
 * Builds the new-project dialog, fills it in and saves the project. The dialog has the start
 * address, the template's name and description, the destination folder, and the project's name and
 * project folder. The constructor builds the four parts, and ShowInputs fills them from the given
 * address and template file. ConnectEdits then adds key filters, cleaning and the enable checks,
 * so OK and Run-now are only enabled while EnableButtons finds every input present. Both buttons
 * lead to CreateProject, which checks the inputs and clears the way for the project file through
 * MakeRoomFor. It then copies inputs and template into a TKSTask, stores the browser session,
 * saves, and closes with the file's path kept.
 */
#include "ui/dialogs/new_project_dialog.h"

#include "content/file_utils.h"
#include "content/text_utils.h"
#include "content/url.h"
#include "engine/app/app_context.h"
#include "engine/app/project_delete.h"
#include "engine/app/project_names.h"
#include "engine/project/project.h"
#include "engine/project/project_session.h"
#include "ui/common/editor_rules.h"
#include "ui/common/key_filter.h"
#include "ui/common/link_label.h"
#include "ui/common/name_cleaning.h"
#include "ui/common/ui_texts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace ks {

namespace {

// Marked for translation in the class's context, so tr(kCaption) in the class finds the translated
// caption.
const char* const kCaption = QT_TRANSLATE_NOOP("ks::TdlgNewProject", "新建方案");
QString FromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

// A name may take a typed colon (the cleaning takes it out); every other
// character no file name holds is refused as it is typed.
bool IsRefusedNameKey(QChar c)
{
    return c != QLatin1Char(':') && IsRefusedFileNameChar(c);
}

// An address a project can start from: a valid address whose scheme is
// written exactly "http" or "https".
bool IsWebAddress(const QString& text)
{
    const std::string address = text.toStdString();
    const std::string protocol = UrlProtocol(address);
    if (protocol != "http://" && protocol != "https://")
        return false;
    // A scheme alone is not enough: the address counts only when SplitUrl finds a non-empty host
    // in it.
    return !SplitUrl(address).host.empty();
}

// The project folders: the folders right below the projects folder.
QStringList ProjectFolders()
{
    const QDir root(FromStd(App().ProjectsFolder()));
    // Sorted by name with case ignored, one level deep only; a projects folder that does not exist
    // gives an empty list.
    return root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

QLabel* StepLabel(const char* text, QWidget* parent)
{
    // Step captions are marked with QT_TRANSLATE_NOOP under this same context, so translating here
    // with it finds their translations.
    auto* label = new QLabel(QCoreApplication::translate("ks::TdlgNewProject", text), parent);
    label->setStyleSheet(QStringLiteral("font-weight: bold;"));
    return label;
}

} // namespace

TdlgNewProject::TdlgNewProject(
    const QString& address, const QString& title, const QString& templateFile, QWidget* parent)
    : QDialog(parent)
    , m_title(title)
{
    setWindowTitle(tr(kCaption));
    // Wide enough for an address and a destination of common length.
    setMinimumWidth(560);
    auto* layout = new QVBoxLayout(this);
    auto* banner = new QLabel(tr("  新建 Kestrow 方案"), this);
    banner->setObjectName(QStringLiteral("lblTitle"));
    banner->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14pt; padding: 6px;"));
    layout->addWidget(banner);
    layout->addWidget(BuildAddressStep());
    layout->addWidget(BuildTemplateStep());
    layout->addWidget(BuildDestinationStep());
    layout->addWidget(BuildProjectGroup());

    auto* buttons = new QHBoxLayout;
    m_ok = new QPushButton(tr("确定"), this);
    m_ok->setObjectName(QStringLiteral("btnOK"));
    m_ok->setDefault(true);
    m_runNow = new QPushButton(tr("立即执行"), this);
    m_runNow->setObjectName(QStringLiteral("btnRunNow"));
    auto* cancel = new QPushButton(tr("取消"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_runNow);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &TdlgNewProject::accept);
    connect(m_runNow, &QPushButton::clicked, this, &TdlgNewProject::RunNow);
    connect(cancel, &QPushButton::clicked, this, &TdlgNewProject::reject);

    // Order matters: the initial texts go in before ConnectEdits hooks the edits, so EnableButtons
    // is called by hand once afterwards to give the buttons their first state.
    ShowInputs(address, templateFile);
    ConnectEdits();
    EnableButtons();
    // The name is what the user most often changes; the destination follows it.
    m_destination->setFocus();
    m_name->setFocus();
}

QWidget* TdlgNewProject::BuildAddressStep()
{
    auto* step = new QWidget(this);
    auto* layout = new QVBoxLayout(step);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(StepLabel(QT_TRANSLATE_NOOP("ks::TdlgNewProject", "1. 开始从:"), step));
    m_address = new QComboBox(step);
    m_address->setObjectName(QStringLiteral("cbAddress"));
    m_address->setEditable(true);
    // Typed addresses are not added to the list as items when Enter is pressed.
    m_address->setInsertPolicy(QComboBox::NoInsert);
    m_address->setMinimumContentsLength(40);
    layout->addWidget(m_address);
    return step;
}

QWidget* TdlgNewProject::BuildTemplateStep()
{
    auto* step = new QWidget(this);
    auto* layout = new QVBoxLayout(step);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(StepLabel(QT_TRANSLATE_NOOP("ks::TdlgNewProject", "2. 下载网页目录:"), step));
    m_templateName = new TLinkLabel(step, QStringLiteral("color: #0645ad;"));
    m_templateName->setObjectName(QStringLiteral("lblTemplate"));
    m_templateName->setText(tr("模板"));
    m_description = new QLabel(step);
    m_description->setObjectName(QStringLiteral("lblTemplateDescription"));
    m_description->setWordWrap(true);
    layout->addWidget(m_templateName);
    layout->addWidget(m_description);
    // Each click on the template's name shows or hides its description through ToggleDescription.
    connect(m_templateName, &TLinkLabel::clicked, this, &TdlgNewProject::ToggleDescription);
    return step;
}

QWidget* TdlgNewProject::BuildDestinationStep()
{
    auto* step = new QWidget(this);
    auto* layout = new QVBoxLayout(step);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(StepLabel(QT_TRANSLATE_NOOP("ks::TdlgNewProject", "3. 保存到:"), step));
    layout->addWidget(new QLabel(tr("指定将文件保存到哪里:"), step));
    auto* row = new QHBoxLayout;
    m_destination = new QLineEdit(step);
    m_destination->setObjectName(QStringLiteral("edtDestination"));
    m_destination->setToolTip(tr("输入将要保存的文件路径全称"));
    auto* browse = new QPushButton(tr("浏览..."), step);
    browse->setObjectName(QStringLiteral("btnBrowse"));
    row->addWidget(m_destination, 1);
    row->addWidget(browse);
    layout->addLayout(row);
    m_saveFullPath = new QCheckBox(tr("保存完整路径"), step);
    m_saveFullPath->setObjectName(QStringLiteral("cbSaveFullPath"));
    // Checked by default; CreateProject copies the state into the task's SaveFullPath.
    m_saveFullPath->setChecked(true);
    layout->addWidget(m_saveFullPath);
    connect(browse, &QPushButton::clicked, this, &TdlgNewProject::BrowseDestination);
    return step;
}

QWidget* TdlgNewProject::BuildProjectGroup()
{
    auto* group = new QGroupBox(tr("创建 Kestrow 方案: "), this);
    auto* form = new QFormLayout(group);
    m_name = new QLineEdit(group);
    m_name->setObjectName(QStringLiteral("edtName"));
    m_folder = new QComboBox(group);
    m_folder->setObjectName(QStringLiteral("cbFolder"));
    m_folder->setEditable(true);
    m_folder->setInsertPolicy(QComboBox::NoInsert);
    form->addRow(tr("方案名:"), m_name);
    form->addRow(tr("方案文件夹:"), m_folder);
    return group;
}

void TdlgNewProject::ShowInputs(const QString& address, const QString& templateFile)
{
    QString name;
    if (IsWebAddress(address)) {
        m_address->setEditText(address);
        name = FromStd(SuggestProjectNameFromUrl(address.toStdString(), App().MyWebsitesFolder()));
    } else {
        m_address->setEditText(QStringLiteral("http://"));
    }
    m_name->setText(name);
    // The combo lists the existing project folders, while its text starts at the last category
    // used, which need not be among them.
    m_folder->addItems(ProjectFolders());
    m_folder->setEditText(FromStd(App().LastCategory()));
    const QString sites = FromStd(App().MyWebsitesFolder());
    // The destination is the sites folder with the name and a slash appended, for example sites
    // "/home/u/Sites/" and name "example" give "/home/u/Sites/example/"; with no name it is the
    // sites folder itself.
    m_destination->setText(name.isEmpty() ? sites : sites + name + QLatin1Char('/'));

    // The template is loaded once here and kept whole in m_template, which CreateProject copies
    // into the new task.
    m_template.TemplateFile = templateFile.toStdString();
    m_template.LoadTemplate();
    m_templateName->setText(TemplateNameShown(m_template.TemplateName));
    m_description->setText(TemplateDescriptionShown(m_template.Description));
}

void TdlgNewProject::ConnectEdits()
{
    // Filters refuse characters as they are typed; the cleaning then runs after any change, so
    // pasted text is cleaned as well.
    InstallKeyFilter(m_name, IsRefusedNameKey);
    InstallKeyFilter(m_folder->lineEdit(), IsRefusedFolderChar);
    InstallKeyFilter(m_destination, IsRefusedFolderChar);
    CleanAfterChange(m_name, CleanFileName);
    CleanAfterChange(m_folder->lineEdit(), CleanFolderName);
    CleanAfterChange(m_destination, CleanFolderName);
    connect(m_address, &QComboBox::editTextChanged, this, &TdlgNewProject::EnableButtons);
    connect(m_name, &QLineEdit::textChanged, this, &TdlgNewProject::EnableButtons);
    connect(m_folder, &QComboBox::editTextChanged, this, &TdlgNewProject::EnableButtons);
    connect(m_destination, &QLineEdit::textChanged, this, &TdlgNewProject::EnableButtons);
}

void TdlgNewProject::EnableButtons()
{
    // Only emptiness is tested for destination, name and folder; their contents are checked later
    // in CreateProject.
    const bool ready = IsWebAddress(m_address->currentText()) && !m_destination->text().isEmpty()
        && !m_name->text().isEmpty() && !m_folder->currentText().isEmpty();
    m_ok->setEnabled(ready);
    m_runNow->setEnabled(ready);
}

void TdlgNewProject::ToggleDescription()
{
    m_description->setVisible(!m_description->isVisible());
}

// The dialog starts in the destination when that folder exists, else in the
// sites folder.
void TdlgNewProject::BrowseDestination()
{
    QString start = m_destination->text();
    if (start.isEmpty() || !QFileInfo(start).isDir())
        start = FromStd(App().MyWebsitesFolder());
    const QString folder = QFileDialog::getExistingDirectory(this, tr("浏览文件夹"), start);
    // An empty result means the folder dialog was cancelled, leaving the destination unchanged; a
    // chosen folder gets a trailing slash like the default destination.
    if (!folder.isEmpty())
        m_destination->setText(FromStd(IncludeTrailingSlash(folder.toStdString())));
}

void TdlgNewProject::accept()
{
    CreateProject(false);
}

void TdlgNewProject::RunNow()
{
    CreateProject(true);
}

void TdlgNewProject::CreateProject(bool runNow)
{
    // accept() is public and can be called without a button click, so the same readiness that
    // enables the buttons also gates the save.
    if (!m_ok->isEnabled())
        return;
    const QString folder = m_folder->currentText();
    if (!IsCategoryInsideRoot(folder)) {
        QMessageBox::warning(this, tr(kCaption), tr("一个有效的文件夹是必须的"));
        return;
    }
    // A project file whose name starts with a dot is hidden from every
    // listing, the projects tree included.
    if (m_name->text().startsWith(QLatin1Char('.'))) {
        QMessageBox::warning(this, tr(kCaption), tr("方案名不能以 \".\" 开始"));
        return;
    }
    // A relative destination would put the site wherever the program
    // happened to be started.
    if (!QDir::isAbsolutePath(m_destination->text())) {
        QMessageBox::warning(
            this, tr(kCaption), tr("一个有效的文件夹是必须的\n提示: Kestrow 在你的电脑中需要一个文件夹完全路径"));
        return;
    }
    // The project file's path comes from the projects folder, the project folder text and the
    // name; MakeRoomFor then asks before an existing file of that path is replaced.
    const QString projectFile = ProjectFilePath(FromStd(App().ProjectsFolder()), folder, m_name->text());
    // False when the user keeps the old project or it cannot be removed; the dialog then stays
    // open with all inputs as they were.
    if (!MakeRoomFor(projectFile))
        return;

    auto task = std::make_unique<TKSTask>();
    task->FileName = projectFile.toStdString();
    // The category is stored tidied, while the unchanged folder text was used for the path above.
    task->Category = TidyCategory(folder).toStdString();
    task->Destination = IncludeTrailingSlash(m_destination->text().toStdString());
    task->SaveFullPath = m_saveFullPath->isChecked();
    task->URL = m_address->currentText().toStdString();
    task->Template = m_template;
    // Run-now saves a Scheduled project with kScheduleNow as its schedule; OK saves an Idle one
    // with an empty schedule.
    task->Status = runNow ? TProjectStatus::Scheduled : TProjectStatus::Idle;
    task->Schedule = runNow ? std::string(kScheduleNow) : std::string();
    try {
        // The session first: a project saved to run now may start at once.
        if (m_browserCookies)
            KeepSiteSession(task->FileName, task->URL, m_browserCookies());
        task->SaveProject();
        App().TrackActiveProject(*task);
    } catch (const std::exception& error) {
        // A failed save or tracking removes the session just stored, so no login session remains
        // for a project that was not made; the dialog stays open showing the error's text.
        ClearSession(task->FileName);
        QMessageBox::warning(this, tr(kCaption), FromStd(error.what()));
        return;
    }
    // The path is kept only after a successful save, so ProjectFile() stays empty on every failure
    // path; QDialog::accept is called directly because this class's accept would start
    // CreateProject again.
    m_projectFile = projectFile;
    QDialog::accept();
}

// A project file of that name is replaced only when the user agrees, and
// then goes with its queue file to the trash before the new one is written;
// a queue file left there without a project would otherwise become the new
// project's. Never the running project's files.
bool TdlgNewProject::MakeRoomFor(const QString& projectFile)
{
    // The callback asks the user only when MakeRoomForProject needs an answer; No is the default
    // button, and the question's text is shared with the edit-task dialog's context.
    const TRoomResult room = MakeRoomForProject(projectFile.toStdString(), [this] {
        return QMessageBox::warning(this, tr(kCaption),
                   QCoreApplication::translate("ks::TdlgEditTask", kReplaceProjectText),
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes;
    });
    // Only a Refused result shows a message, each failure on its own line; Ok() alone decides
    // whether the save goes on.
    if (room.room == TRoomForProject::Refused) {
        QStringList reasons;
        for (const std::string& failure : room.failed)
            reasons << FromStd(failure);
        QMessageBox::warning(this, tr(kCaption), reasons.join(QLatin1Char('\n')));
    }
    return room.Ok();
}

} // namespace ks
