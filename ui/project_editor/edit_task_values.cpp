// The project editor: showing a project's values, following what is typed,
// checking it, and writing it back into the project and its file.
#include "content/file_utils.h"
#include "engine/app/app_context.h"
#include "engine/app/project_delete.h"
#include "engine/app/project_names.h"
#include "engine/project/project.h"
#include "engine/project/project_session.h"
#include "ui/common/editor_rules.h"
#include "ui/common/key_filter.h"
#include "ui/common/name_cleaning.h"
#include "ui/project_editor/edit_task_dialog.h"
#include "ui/project_editor/file_types_page.h"
#include "ui/project_editor/filter_page.h"
#include "ui/project_editor/links_page.h"
#include "ui/project_editor/notes_page.h"
#include "ui/project_editor/project_move.h"
#include "ui/project_editor/project_page.h"
#include "ui/project_editor/schedule_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

namespace ks {

namespace {

// These helpers convert between std::string and the Qt string types.
QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

QStringList ToQList(const std::vector<std::string>& list)
{
    QStringList result;
    for (const std::string& s : list)
        result << Q(s);
    return result;
}

std::vector<std::string> StdList(const QStringList& list)
{
    std::vector<std::string> result;
    for (const QString& s : list)
        result.push_back(s.toStdString());
    return result;
}

// What a stored password shows as: never the password itself.
const QString kPasswordMask = QStringLiteral("********");

// The fields of a project the editor changes, so that a project that could
// not be saved goes back to what it was.
struct TEditedFields {
    std::string category, url, userName, password, destination, description, keywords, schedule;
    std::vector<std::string> urls;
    bool saveFullPath = true;
    bool renderPages = false;
    TProjectStatus status = TProjectStatus::Idle;
    TDateTime nextRun {};
    TRunMethod runMethod = TRunMethod::New;
    TKSTemplate rules;

    // A snapshot of the fields that CollectValues writes. Fields outside it, such as FileName and
    // PagesSaved, are not restored by PutBack.
    explicit TEditedFields(const TKSTask& t)
        : category(t.Category)
        , url(t.URL)
        , userName(t.UserName)
        , password(t.Password)
        , destination(t.Destination)
        , description(t.Description)
        , keywords(t.Keywords)
        , schedule(t.Schedule)
        , urls(t.URLs)
        , saveFullPath(t.SaveFullPath)
        , renderPages(t.RenderPages)
        , status(t.Status)
        , nextRun(t.NextRun)
        , runMethod(t.RunMethod)
        , rules(t.Template)
    {
    }

    void PutBack(TKSTask& t) const
    {
        t.Category = category;
        t.URL = url;
        t.UserName = userName;
        t.Password = password;
        t.Destination = destination;
        t.Description = description;
        t.Keywords = keywords;
        t.Schedule = schedule;
        t.URLs = urls;
        t.SaveFullPath = saveFullPath;
        t.RenderPages = renderPages;
        t.Status = status;
        t.NextRun = nextRun;
        t.RunMethod = runMethod;
        t.Template = rules;
    }
};

} // namespace

// In these two modes an existing project is edited: the name cannot be changed, and AddressChanged
// derives nothing.
bool TdlgEditTask::IsEditMode() const
{
    return m_request.mode == TProjectEditMode::AddAddresses || m_request.mode == TProjectEditMode::Properties;
}

// m_oldFile is kept so that ConfirmReplace can recognise the project's own file. An imported copy
// keeps its name from the start, through m_keepName. An empty mode caption falls back to the
// dialog's own caption.
void TdlgEditTask::Load(TKSTask& task, const TProjectEditRequest& request)
{
    m_task = &task;
    m_request = request;
    m_oldFile = task.FileName;
    const bool importing = request.mode == TProjectEditMode::ImportedCopy;
    m_keepName = importing;
    const QString caption = ProjectEditCaption(request.mode);
    setWindowTitle(caption.isEmpty() ? QCoreApplication::translate("ks::TdlgEditTask", kOwnCaption) : caption);
    // An imported copy already has a site folder of its own name; a new
    // project's destination is the folder its name is put under.
    m_callerDestination = importing ? Q(App().MyWebsitesFolder()) : Q(task.Destination);
    ShowValues();
}

// m_loading is raised while the controls are filled, so the handlers their signals reach
// (AddressChanged, RuleChanged) do nothing. EnableButtons then runs once at the end.
void TdlgEditTask::ShowValues()
{
    m_loading = true;
    TProjectPage& p = *m_project;
    const QString root = Q(App().ProjectsFolder());
    p.category->clear();
    p.category->addItems(ToQList(SubFolders(App().ProjectsFolder())));
    p.name->setReadOnly(IsEditMode());
    p.name->setEnabled(!IsEditMode());

    // The folder the project's file is in: an edited project stays where it
    // is unless the user chooses another folder.
    m_oldCategory = CategoryOfProjectFile(root, Q(m_task->FileName));
    // A file directly in the projects root keeps an empty category. A file outside the root gets
    // the last category used instead.
    if (m_oldCategory.isEmpty() && !Q(m_task->FileName).startsWith(root))
        m_oldCategory = Q(App().LastCategory());
    p.category->setEditText(m_oldCategory);

    p.name->setText(Q(m_task->ProjectName()));
    // A non-empty URLs list wins and is shown one address per line; otherwise the single URL is
    // shown. CollectValues writes them back the same way.
    p.startLinks->setPlainText(m_task->URLs.empty() ? Q(m_task->URL) : ToQList(m_task->URLs).join(QLatin1Char('\n')));

    // A login is shown when any part of it is kept: a user name alone, or a
    // password in a keychain entry that could not be read here.
    const bool storedPassword = !m_task->Password.empty() || m_task->HasPasswordKey();
    const bool login = !m_task->UserName.empty() || storedPassword;
    m_oldPassword = m_task->Password;
    p.needsPassword->setChecked(login);
    p.ShowLogin(login);
    p.user->setText(Q(m_task->UserName));
    m_passwordMasked = storedPassword;
    // A stored password is shown only as the mask. m_passwordMasked stays true until the user
    // types, so an unchanged box keeps m_oldPassword.
    p.password->setText(storedPassword ? kPasswordMask : QString());

    m_clearSession = false;
    p.ShowSession(CarriesSession(m_task->FileName));

    p.destination->setText(Q(m_task->Destination));
    p.saveFullPath->setChecked(m_task->SaveFullPath);
    m_links->SetRenderPages(m_task->RenderPages);
    m_notes->SetNotes(Q(m_task->Description), Q(m_task->Keywords));
    m_schedule->SetSchedule(m_task->Schedule, m_task->NextRun);

    // With an empty template name, findText can match the blank entry at index 0, which then
    // becomes current.
    const int listed = m_templateCombo->findText(Q(m_task->Template.TemplateName));
    if (listed >= 0)
        m_templateCombo->setCurrentIndex(listed);
    else
        m_templateCombo->setEditText(Q(m_task->Template.TemplateName));
    ShowTemplateValues(m_task->Template);
    m_loading = false;
    EnableButtons();
}

// m_showingTemplate keeps the ruleChanged signals fired by these setters from blanking the combo.
// m_rules keeps the values that no control shows.
void TdlgEditTask::ShowTemplateValues(const TKSTemplate& rules)
{
    m_showingTemplate = true;
    m_rules = rules;
    m_fileTypes->ShowFileTypes(ToQList(rules.FileTypes));
    // Rules read from a file are shown whole; a template that never was in
    // a file has no rules yet beyond its file types.
    if (!rules.TemplateFile.empty()) {
        m_include->SetEntries(ToQList(rules.IncludeFilters));
        m_exclude->SetEntries(ToQList(rules.ExcludeFilters));
        m_links->SetRules(rules.Depth, rules.PageLocation, rules.ResourceLocation);
    } else {
        m_links->SetAllLevels();
    }
    m_showingTemplate = false;
}

// Addresses from the request are appended unless they are blank or already present, and the
// appended text is then selected. With "a\nb" already there and the request ["b", "c"], b is
// skipped and appendedFrom is 3, so the selection runs from the end of the old text through "c".
// If the box was empty, appendedFrom is 0 and everything is selected.
void TdlgEditTask::FirstShow()
{
    m_firstShown = true;
    QPlainTextEdit* links = m_project->startLinks;
    const QStringList present = StartLinkLines(links->toPlainText());
    int appendedFrom = -1;
    for (const QString& address : m_request.addresses) {
        if (present.contains(address) || address.trimmed().isEmpty())
            continue;
        if (appendedFrom < 0)
            appendedFrom = static_cast<int>(links->toPlainText().size());
        links->appendPlainText(address);
    }
    if (appendedFrom >= 0) {
        QTextCursor cursor = links->textCursor();
        // characterCount includes the document's final paragraph separator, so minus one is the
        // last valid cursor position.
        cursor.setPosition(std::min(appendedFrom, static_cast<int>(links->document()->characterCount() - 1)));
        cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        links->setTextCursor(cursor);
        links->ensureCursorVisible();
    }
    if (!m_keepName)
        AddressChanged();
    m_project->destination->setFocus();
    m_project->name->setFocus();
}

void TdlgEditTask::AddressChanged()
{
    if (m_loading || m_changingAddress || IsEditMode())
        return;
    m_changingAddress = true;
    QPlainTextEdit* links = m_project->startLinks;
    const QString firstLine = links->document()->firstBlock().text();
    const QString typed = TypedAddress(firstLine);
    if (typed != firstLine) {
        // A scheme put in front, or taken off again: the rest of the text
        // and the caret stay where the user has them.
        QTextCursor cursor(links->document());
        cursor.setPosition(0);
        if (typed.size() > firstLine.size())
            cursor.insertText(typed.left(typed.size() - firstLine.size()));
        else {
            cursor.setPosition(static_cast<int>(firstLine.size() - typed.size()), QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        }
    }
    const QString address = links->document()->firstBlock().text().trimmed();
    if (!m_keepName) {
        const std::string name = SuggestProjectNameFromUrl(address.toStdString(), App().MyWebsitesFolder());
        m_project->name->setText(CleanFileName(Q(name)));
    }
    // The destination is the caller's folder, then the name, then a slash: "/sites" with the name
    // "host" gives "/sites/host/", and an empty name gives "/sites/".
    if (!m_destinationTyped) {
        const QString name = m_project->name->text();
        m_project->destination->setText(
            WithTrailingSlash(m_callerDestination) + (name.isEmpty() ? QString() : name + QLatin1Char('/')));
    }
    m_changingAddress = false;
}

void TdlgEditTask::NameEdited()
{
    const QString cleaned = CleanKeepingCaret(m_project->name, CleanFileName);
    const QStringList lines = StartLinkLines(m_project->startLinks->toPlainText());
    m_keepName = !cleaned.isEmpty() && !lines.isEmpty() && lines.front() != QStringLiteral("http://");
}

QString TdlgEditTask::NewProjectFile() const
{
    return ProjectFilePath(Q(App().ProjectsFolder()), m_project->category->currentText(), m_project->name->text());
}

// m_replaced records whether another project's file was replaced. When room is refused, each
// failure is shown on its own line.
bool TdlgEditTask::ConfirmReplace(const std::string& newFile)
{
    // The project's own file, however it is spelled, is no other project.
    if (IsSameFile(newFile, m_oldFile))
        return true;
    // Another project's file is never written over without asking, also
    // when an edited project is moved onto it; never the running project's,
    // and what is replaced goes to the trash.
    const TRoomResult room = MakeRoomForProject(newFile, [this] {
        return QMessageBox::warning(this, windowTitle(),
                   QCoreApplication::translate("ks::TdlgEditTask", kReplaceProjectText),
                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes;
    });
    if (room.room == TRoomForProject::Refused) {
        QStringList reasons;
        for (const std::string& failure : room.failed)
            reasons << Q(failure);
        QMessageBox::warning(this, windowTitle(), reasons.join(QLatin1Char('\n')));
    }
    m_replaced = room.room == TRoomForProject::Replaced;
    return room.Ok();
}

// The checks run in order: start links, category, destination folder, next run, and last the
// question about replacing a file. The first failure keeps the dialog open. m_replaced is reset
// first, so an earlier attempt does not leave it set.
bool TdlgEditTask::Validate()
{
    m_replaced = false;
    QPlainTextEdit* links = m_project->startLinks;
    const TStartLinksCheck check = CheckStartLinks(links->toPlainText());
    if (!check.ok) {
        QMessageBox::critical(this, windowTitle(), check.message);
        return false;
    }
    m_loading = true;
    // The normalised lines are written back under m_loading, so AddressChanged does not rewrite
    // them again.
    links->setPlainText(check.lines.join(QLatin1Char('\n')));
    m_loading = false;

    if (!IsCategoryInsideRoot(m_project->category->currentText())) {
        QMessageBox::warning(this, windowTitle(), QCoreApplication::translate("ks::TdlgEditTask", kBadCategoryText));
        return false;
    }
    if (!HasFolderPart(m_project->destination->text())) {
        QMessageBox::warning(this, windowTitle(),
            QCoreApplication::translate("ks::TdlgEditTask", kNeedFolderText) + QLatin1Char('\n')
                + QCoreApplication::translate("ks::TdlgEditTask", kNeedFullPathHint));
        return false;
    }
    // Every value is read before anything is written: a next run that is
    // no date stops here, not halfway through the save.
    const QString nextRun = m_schedule->NextRunText();
    if (m_schedule->Choice() == TScheduleChoice::At && !nextRun.isEmpty() && !ParseFileDate(nextRun.toStdString())) {
        QMessageBox::critical(this, windowTitle(), QCoreApplication::translate("ks::TdlgEditTask", kBadNextRunText));
        return false;
    }
    return ConfirmReplace(NewProjectFile().toStdString());
}

void TdlgEditTask::accept()
{
    // If OK comes before the first show, the request's addresses are still added before
    // validation.
    if (!m_firstShown)
        FirstShow();
    // The enabled check also covers Enter and RunNow, which call accept directly.
    if (!m_ok->isEnabled() || !Validate() || !SaveEdited())
        return;
    QDialog::accept();
}

void TdlgEditTask::RunNow()
{
    if (!m_runNow->isEnabled())
        return;
    // If accept then fails, the choice stays at Now.
    m_schedule->Choose(TScheduleChoice::Now);
    accept();
}

void TdlgEditTask::CollectTemplate(TKSTemplate& rules) const
{
    rules.TemplateName = m_templateCombo->currentText().toStdString();
    rules.Depth = m_links->Depth();
    rules.FileTypes = StdList(m_fileTypes->CheckedExtensions());
    rules.PageLocation = m_links->PageLocation();
    rules.ResourceLocation = m_links->ResourceLocation();
    rules.ExcludeFilters = StdList(m_exclude->Entries());
    rules.IncludeFilters = StdList(m_include->Entries());
    // The size limits come from m_rules, since no page edits them.
    rules.PageSizeMin = m_rules.PageSizeMin;
    rules.PageSizeMax = m_rules.PageSizeMax;
    rules.ResourceSizeMin = m_rules.ResourceSizeMin;
    rules.ResourceSizeMax = m_rules.ResourceSizeMax;
}

void TdlgEditTask::CollectValues(TKSTask& task) const
{
    const TProjectPage& p = *m_project;
    task.Category = TidyCategory(p.category->currentText()).toStdString();
    const QStringList lines = StartLinkLines(p.startLinks->toPlainText());
    // More than one line fills URLs and clears URL. One line, or none, sets URL (empty when there
    // is none) and clears URLs.
    if (lines.size() > 1) {
        task.URL.clear();
        task.URLs = StdList(lines);
    } else {
        task.URL = lines.value(0).toStdString();
        task.URLs.clear();
    }
    if (p.needsPassword->isChecked()) {
        task.UserName = p.user->text().toStdString();
        // While the box still shows the mask, the password kept from before is written back.
        task.Password = m_passwordMasked ? m_oldPassword : p.password->text().toStdString();
    } else {
        task.UserName.clear();
        task.Password.clear();
    }
    task.Destination = WithTrailingSlash(p.destination->text()).toStdString();
    task.SaveFullPath = p.saveFullPath->isChecked();
    task.RenderPages = m_links->RenderPages();
    task.Description = m_notes->Description().toStdString();
    task.Keywords = m_notes->Keywords().toStdString();

    // The project is Scheduled for Now, or for At with non-empty schedule text. Everything else,
    // including At with empty text, clears the schedule and becomes Idle. An empty or unparsable
    // next run becomes a default TDateTime.
    task.Status = TProjectStatus::Scheduled;
    const QString scheduleText = m_schedule->ScheduleText();
    if (m_schedule->Choice() == TScheduleChoice::Now) {
        task.Schedule = std::string(kScheduleNow);
    } else if (m_schedule->Choice() == TScheduleChoice::At && !scheduleText.isEmpty()) {
        task.Schedule = scheduleText.toStdString();
        task.NextRun = ParseFileDate(m_schedule->NextRunText().toStdString()).value_or(TDateTime {});
    } else {
        task.Schedule.clear();
        task.Status = TProjectStatus::Idle;
    }
    // A project that has already saved pages resumes; any other starts new.
    task.RunMethod = task.PagesSaved > 0 ? TRunMethod::Resume : TRunMethod::New;
    CollectTemplate(task.Template);
}

// On a failed save, the snapshot restores every edited field. If the password changed and the old
// file still exists, the old project is saved once more so its keychain entry gets its own
// password back. The session is cleared only after a successful save. A failure to clear it only
// warns, and the project still counts as saved.
bool TdlgEditTask::SaveEdited()
{
    const TEditedFields before(*m_task);
    try {
        CollectValues(*m_task);
        SaveProjectAs(*m_task, NewProjectFile().toStdString());
    } catch (const std::exception& error) {
        const bool passwordChanged = m_task->Password != before.password;
        before.PutBack(*m_task);
        // A new password may have reached the keychain before the project
        // file failed: the old file's entry gets its own password back.
        if (passwordChanged && FileExists(m_task->FileName)) {
            try {
                m_task->SaveProject();
            } catch (const std::exception&) {
                // The error above is the one the user needs to see.
            }
        }
        QMessageBox::critical(this, windowTitle(), Q(error.what()));
        return false;
    }
    if (m_clearSession && !ClearSession(m_task->FileName))
        QMessageBox::warning(this, windowTitle(), tr("不能删除文件: ") + Q(CookieFileOf(m_task->FileName)));
    // The category counts as moved when the tidied new and old categories differ.
    m_moved = TidyCategory(m_project->category->currentText()) != TidyCategory(m_oldCategory);
    m_saved = true;
    return true;
}

} // namespace ks
