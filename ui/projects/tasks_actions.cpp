/*
 * Creates the projects view's QActions and derives each action's hint from its caption. Make gives
 * an action an object name, a translatable caption through SetTexts, a hint used as both status
 * tip and tool tip, an optional shortcut and a disabled state. CreateTasksActions calls Make once
 * per field of TTasksActions, and All returns the same pointers as a list. The actions are
 * children of owner, so Qt's parent-child ownership deletes them along with it.
 */
#include "ui/projects/tasks_actions.h"

#include "ui/common/ui_texts.h"

#include <QAction>
#include <QKeySequence>
#include <QRegularExpression>

namespace ks {

namespace {

QAction* Make(QObject* owner, const char* name, const char* caption, const QKeySequence& key = {})
{
    auto* action = new QAction(owner);
    // The object name matches the struct field, so an action can be found with findChild.
    action->setObjectName(QString::fromLatin1(name));
    // The caption follows a change of language with the window's texts.
    SetTexts(action, caption, "", "ks::TFormTasks");
    // The hint is computed here from the text as SetTexts has just set it.
    const QString hint = HintOfCaption(action->text());
    action->setStatusTip(hint);
    action->setToolTip(hint);
    action->setShortcut(key);
    action->setEnabled(false);
    return action;
}

} // namespace

QString HintOfCaption(const QString& caption)
{
    // Matches a parenthesised accelerator such as "(&O)", an ampersand and one character in
    // parentheses; being static, the pattern is compiled once.
    static const QRegularExpression accelerator(QStringLiteral("\\(&.\\)"));
    QString hint = caption;
    hint.remove(accelerator);
    // Any remaining '&' marking an inline accelerator is dropped too, so "Open(&O)..." ends up as
    // "Open" once the dots go.
    hint.remove(QLatin1Char('&'));
    // The dots of an ellipsis are removed one at a time.
    while (hint.endsWith(QLatin1Char('.')))
        hint.chop(1);
    // Trimming comes last, so a space left before a removed accelerator, as in "Run (&R)", does
    // not remain.
    return hint.trimmed();
}

TTasksActions CreateTasksActions(QObject* owner)
{
    TTasksActions a;
    // Captions are marked with QT_TRANSLATE_NOOP in the ks::TFormTasks context, the same context
    // Make passes to SetTexts, so extracted strings and the runtime lookup agree.
    a.actTasksBrowseOffline = Make(owner, "actTasksBrowseOffline", QT_TRANSLATE_NOOP("ks::TFormTasks", "脱机(&O)"));
    a.actTasksBrowseOnline = Make(owner, "actTasksBrowseOnline", QT_TRANSLATE_NOOP("ks::TFormTasks", "在线(&N)"));
    a.actProjectOpenSaveToFolder
        = Make(owner, "actProjectOpenSaveToFolder", QT_TRANSLATE_NOOP("ks::TFormTasks", "方案保存到文件夹"));
    a.actProjectSummary
        = Make(owner, "actProjectSummary", QT_TRANSLATE_NOOP("ks::TFormTasks", "方案汇总(&S)"), Qt::Key_F6);
    a.actTasksPagesReport = Make(owner, "actTasksPagesReport", QT_TRANSLATE_NOOP("ks::TFormTasks", "页面报告(&P)"));
    a.actTasksMediaReport = Make(owner, "actTasksMediaReport", QT_TRANSLATE_NOOP("ks::TFormTasks", "媒体报告(&M)"));
    a.actTasksErrorReport = Make(owner, "actTasksErrorReport", QT_TRANSLATE_NOOP("ks::TFormTasks", "错误报告(&E)"));
    a.actProjectNew = Make(owner, "actProjectNew", QT_TRANSLATE_NOOP("ks::TFormTasks", "方案(&P)..."), Qt::Key_F2);
    a.actProjectNewFolder = Make(owner, "actProjectNewFolder", QT_TRANSLATE_NOOP("ks::TFormTasks", "方案文件夹(&P)"));
    // Run, Pause and Restart use Ctrl combinations; F2 and F4 to F9 go to other commands.
    a.actTasksRun
        = Make(owner, "actTasksRun", QT_TRANSLATE_NOOP("ks::TFormTasks", "运行"), QKeySequence(Qt::CTRL | Qt::Key_R));
    a.actTasksPause
        = Make(owner, "actTasksPause", QT_TRANSLATE_NOOP("ks::TFormTasks", "暂停"), QKeySequence(Qt::CTRL | Qt::Key_S));
    a.actTasksRestart = Make(
        owner, "actTasksRestart", QT_TRANSLATE_NOOP("ks::TFormTasks", "重新启动"), QKeySequence(Qt::CTRL | Qt::Key_T));
    a.actTasksSmartUpdate = Make(owner, "actTasksSmartUpdate", QT_TRANSLATE_NOOP("ks::TFormTasks", "灵敏更新"));
    a.actTasksSmartRecovery = Make(owner, "actTasksSmartRecovery", QT_TRANSLATE_NOOP("ks::TFormTasks", "灵敏恢复"));
    a.actTasksSchedule = Make(owner, "actTasksSchedule", QT_TRANSLATE_NOOP("ks::TFormTasks", "计划(&L)..."));
    a.actProjectProperties
        = Make(owner, "actProjectProperties", QT_TRANSLATE_NOOP("ks::TFormTasks", "属性..."), Qt::Key_F4);
    // Del only while the tree has the focus: elsewhere it edits text.
    a.actProjectDelete
        = Make(owner, "actProjectDelete", QT_TRANSLATE_NOOP("ks::TFormTasks", "删除..."), Qt::Key_Delete);
    // With WidgetWithChildrenShortcut, the key fires only while focus is in a widget the action
    // was added to, or in one of that widget's children.
    a.actProjectDelete->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    a.actTasksRename = Make(owner, "actTasksRename", QT_TRANSLATE_NOOP("ks::TFormTasks", "改名"));
    a.actProjectsRefresh = Make(owner, "actProjectsRefresh", QT_TRANSLATE_NOOP("ks::TFormTasks", "刷新"), Qt::Key_F5);
    a.actProjectHTMLHelpCreate = Make(
        owner, "actProjectHTMLHelpCreate", QT_TRANSLATE_NOOP("ks::TFormTasks", "创建 HTML 帮助文件"), Qt::Key_F7);
    a.actProjectHTMLHelpOpen
        = Make(owner, "actProjectHTMLHelpOpen", QT_TRANSLATE_NOOP("ks::TFormTasks", "打开 HTML 帮助文件"), Qt::Key_F8);
    a.actProjectZip = Make(owner, "actProjectZip", QT_TRANSLATE_NOOP("ks::TFormTasks", "创建 Zip 文件"), Qt::Key_F9);
    a.actProjectOpenProjectFolder
        = Make(owner, "actProjectOpenProjectFolder", QT_TRANSLATE_NOOP("ks::TFormTasks", "方案文件夹"));
    a.actProjectOpenStartPage
        = Make(owner, "actProjectOpenStartPage", QT_TRANSLATE_NOOP("ks::TFormTasks", "方案起始页"));
    a.actProjectSetStartPage
        = Make(owner, "actProjectSetStartPage", QT_TRANSLATE_NOOP("ks::TFormTasks", "设置起始页..."));
    a.actProjectRelink = Make(owner, "actProjectRelink", QT_TRANSLATE_NOOP("ks::TFormTasks", "放弃方案"));
    return a;
}

QList<QAction*> TTasksActions::All() const
{
    // Lists the fields in declaration order; a field added to TTasksActions has to be added here
    // as well, or All leaves it out.
    return { actTasksBrowseOffline, actTasksBrowseOnline, actProjectOpenSaveToFolder, actProjectSummary,
        actTasksPagesReport, actTasksMediaReport, actTasksErrorReport, actProjectNew, actProjectNewFolder, actTasksRun,
        actTasksPause, actTasksRestart, actTasksSmartUpdate, actTasksSmartRecovery, actTasksSchedule,
        actProjectProperties, actProjectDelete, actTasksRename, actProjectsRefresh, actProjectHTMLHelpCreate,
        actProjectHTMLHelpOpen, actProjectZip, actProjectOpenProjectFolder, actProjectOpenStartPage,
        actProjectSetStartPage, actProjectRelink };
}

} // namespace ks
