// The project editor's template bar: choosing a template, saving the rules
// as one, deleting one, and the combo going blank once a rule no longer
// matches the template chosen.
#include "content/file_utils.h"
#include "engine/app/app_context.h"
#include "ui/common/key_filter.h"
#include "ui/common/name_cleaning.h"
#include "ui/common/ui_texts.h"
#include "ui/project_editor/edit_task_dialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QUrl>

namespace ks {

namespace {

// The item-data role that holds each listed template's file path.
constexpr int kPathRole = Qt::UserRole;

} // namespace

// Index 0 is always a blank entry meaning "no template". ChooseTemplate, TemplateTextEdited and
// DeleteChosenTemplate therefore treat only indices above 0 as listed templates. The
// m_showingTemplate flag is restored to its earlier value rather than to false, so a caller that
// already holds it keeps it.
void TdlgEditTask::FillTemplateCombo()
{
    const bool wasShowing = m_showingTemplate;
    m_showingTemplate = true;
    m_templateCombo->clear();
    m_templateCombo->addItem(QString());
    for (const std::string& line : App().Templates()) {
        const QString entry = QString::fromStdString(line);
        // "display name=full path"; the path is absolute, so the name ends
        // where "=/" begins.
        const qsizetype split = entry.indexOf(QStringLiteral("=/"));
        // An entry with no "=/", or one that begins with it, is skipped. For "News=/t/News.ktpl",
        // split is 4, the shown name is "News" and the data is "/t/News.ktpl", since mid(split +
        // 1) keeps the slash.
        if (split > 0)
            m_templateCombo->addItem(TemplateNameShown(entry.left(split).toStdString()), entry.mid(split + 1));
    }
    m_showingTemplate = wasShowing;
}

// Choosing the blank entry, or a negative index, does nothing. Otherwise the template file is read
// afresh and shown, and the summary is refreshed if it is the current page.
void TdlgEditTask::ChooseTemplate(int index)
{
    if (index <= 0)
        return;
    TKSTemplate rules;
    rules.TemplateFile = m_templateCombo->itemData(index, kPathRole).toString().toStdString();
    rules.LoadTemplate();
    ShowTemplateValues(rules);
    if (m_pages->currentIndex() == SummaryPage)
        PageChanged();
}

void TdlgEditTask::TemplateTextEdited()
{
    // Save is enabled for any non-empty cleaned name. Delete is enabled only when the name matches
    // a listed entry after the blank: findText returns -1 for no match and 0 for the blank entry.
    const QString cleaned = CleanKeepingCaret(m_templateCombo->lineEdit(), CleanFileName);
    m_saveTemplate->setEnabled(!cleaned.isEmpty());
    m_deleteTemplate->setEnabled(m_templateCombo->findText(cleaned) > 0);
}

void TdlgEditTask::RuleChanged()
{
    // Changes made while a template is shown or the project is loaded come from the code itself
    // and keep the template choice.
    if (m_showingTemplate || m_loading)
        return;
    // The rules are the user's own now, no longer the named template's.
    m_templateCombo->setCurrentIndex(0);
    m_templateCombo->setEditText(QString());
    if (m_pages->currentIndex() == SummaryPage)
        PageChanged();
}

void TdlgEditTask::SaveTemplateClicked()
{
    const QString folder = QString::fromStdString(App().TemplatesFolder());
    // The folder and the combo text are joined with no separator added here, and ".ktpl" is
    // appended.
    const QString path = QFileDialog::getSaveFileName(this, tr("保存模板到磁盘"),
        folder + m_templateCombo->currentText() + QStringLiteral(".ktpl"), tr("Kestrow 模板 (*.ktpl)"));
    if (path.isEmpty())
        return;
    // The extension is added unless it is already there in any letter case: "a.KTPL" stays as it
    // is, and "a" becomes "a.ktpl".
    SaveTemplateAs(path.endsWith(QStringLiteral(".ktpl"), Qt::CaseInsensitive) ? path : path + QStringLiteral(".ktpl"));
}

bool TdlgEditTask::SaveTemplateAs(const QString& path)
{
    // The copy starts from m_rules, so values no control shows, such as the size limits, are kept.
    // The name then comes from the file: "/t/News.v2.ktpl" gives "News.v2".
    TKSTemplate rules = m_rules;
    CollectTemplate(rules);
    rules.TemplateName = QFileInfo(path).completeBaseName().toStdString();
    rules.TemplateFile = path.toStdString();
    try {
        rules.SaveTemplate();
    } catch (const std::exception& error) {
        QMessageBox::critical(this, windowTitle(), QString::fromStdString(error.what()));
        return false;
    }
    // m_rules changes only after the file was written.
    m_rules = rules;
    // Listed at once, so that it can be chosen again in this dialog.
    App().RescanTemplates();
    FillTemplateCombo();
    const QString name = QString::fromStdString(rules.TemplateName);
    m_showingTemplate = true;
    // If the saved name is not found in the refreshed list, it is only put into the edit text.
    const int listed = m_templateCombo->findText(name);
    if (listed > 0)
        m_templateCombo->setCurrentIndex(listed);
    else
        m_templateCombo->setEditText(name);
    m_showingTemplate = false;
    return true;
}

void TdlgEditTask::DeleteChosenTemplate()
{
    // The lookup uses the current text, so a typed name that matches a listed entry counts. A
    // blank or unlisted name does nothing.
    const int index = m_templateCombo->findText(m_templateCombo->currentText());
    if (index <= 0)
        return;
    const QString path = m_templateCombo->itemData(index, kPathRole).toString();
    const QString question
        = QCoreApplication::translate("ks::TdlgEditTask", kDeleteTemplateText).arg(m_templateCombo->itemText(index));
    if (QMessageBox::question(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        != QMessageBox::Yes)
        return;
    QFile file(path);
    // The file goes to the trash if it can, and is removed outright otherwise. An error is shown
    // only when both fail.
    if (!file.moveToTrash() && !file.remove()) {
        QMessageBox::critical(this, windowTitle(), tr("不能删除文件: ") + path);
        return;
    }
    App().RescanTemplates();
    FillTemplateCombo();
    m_templateCombo->setCurrentIndex(0);
}

void TdlgEditTask::OpenTemplatesFolder()
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(App().TemplatesFolder())));
}

} // namespace ks
