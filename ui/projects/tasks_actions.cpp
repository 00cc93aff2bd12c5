#include "ui/projects/tasks_actions.h"

#include <QAction>
#include <QKeySequence>
#include <QRegularExpression>

namespace ks {

namespace {

QAction* Make(QObject* owner, const char* name, const char* caption, const QKeySequence& key = {})
{
    auto* action = new QAction(QString::fromUtf8(caption), owner);
    action->setObjectName(QString::fromLatin1(name));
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
    static const QRegularExpression accelerator(QStringLiteral("\\(&.\\)"));
    QString hint = caption;
    hint.remove(accelerator);
    hint.remove(QLatin1Char('&'));
    while (hint.endsWith(QLatin1Char('.')))
        hint.chop(1);
    return hint.trimmed();
}

TTasksActions CreateTasksActions(QObject* owner)
{
    TTasksActions a;
    a.actTasksBrowseOffline = Make(owner, "actTasksBrowseOffline", "脱机(&O)");
    a.actTasksBrowseOnline = Make(owner, "actTasksBrowseOnline", "在线(&N)");
    a.actProjectOpenSaveToFolder = Make(owner, "actProjectOpenSaveToFolder", "方案保存到文件夹");
    a.actProjectSummary = Make(owner, "actProjectSummary", "方案汇总(&S)", Qt::Key_F6);
    a.actTasksPagesReport = Make(owner, "actTasksPagesReport", "页面报告(&P)");
    a.actTasksMediaReport = Make(owner, "actTasksMediaReport", "媒体报告(&M)");
    a.actTasksErrorReport = Make(owner, "actTasksErrorReport", "错误报告(&E)");
    a.actProjectNew = Make(owner, "actProjectNew", "方案(&P)...", Qt::Key_F2);
    a.actProjectNewFolder = Make(owner, "actProjectNewFolder", "方案文件夹(&P)");
    a.actTasksRun = Make(owner, "actTasksRun", "运行", QKeySequence(Qt::CTRL | Qt::Key_R));
    a.actTasksPause = Make(owner, "actTasksPause", "暂停", QKeySequence(Qt::CTRL | Qt::Key_S));
    a.actTasksRestart = Make(owner, "actTasksRestart", "重新启动", QKeySequence(Qt::CTRL | Qt::Key_T));
    a.actTasksSmartUpdate = Make(owner, "actTasksSmartUpdate", "灵敏更新");
    a.actTasksSmartRecovery = Make(owner, "actTasksSmartRecovery", "灵敏恢复");
    a.actTasksSchedule = Make(owner, "actTasksSchedule", "计划(&L)...");
    a.actProjectProperties = Make(owner, "actProjectProperties", "属性...", Qt::Key_F4);
    // Del only while the tree has the focus: elsewhere it edits text.
    a.actProjectDelete = Make(owner, "actProjectDelete", "删除...", Qt::Key_Delete);
    a.actProjectDelete->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    a.actTasksRename = Make(owner, "actTasksRename", "改名");
    a.actProjectsRefresh = Make(owner, "actProjectsRefresh", "刷新", Qt::Key_F5);
    a.actProjectHTMLHelpCreate = Make(owner, "actProjectHTMLHelpCreate", "创建 HTML 帮助文件", Qt::Key_F7);
    a.actProjectHTMLHelpOpen = Make(owner, "actProjectHTMLHelpOpen", "打开 HTML 帮助文件", Qt::Key_F8);
    a.actProjectZip = Make(owner, "actProjectZip", "创建 Zip 文件", Qt::Key_F9);
    a.actProjectOpenProjectFolder = Make(owner, "actProjectOpenProjectFolder", "方案文件夹");
    a.actProjectOpenStartPage = Make(owner, "actProjectOpenStartPage", "方案起始页");
    a.actProjectSetStartPage = Make(owner, "actProjectSetStartPage", "设置起始页...");
    a.actProjectRelink = Make(owner, "actProjectRelink", "放弃方案");
    return a;
}

QList<QAction*> TTasksActions::All() const
{
    return { actTasksBrowseOffline, actTasksBrowseOnline, actProjectOpenSaveToFolder, actProjectSummary,
        actTasksPagesReport, actTasksMediaReport, actTasksErrorReport, actProjectNew, actProjectNewFolder, actTasksRun,
        actTasksPause, actTasksRestart, actTasksSmartUpdate, actTasksSmartRecovery, actTasksSchedule,
        actProjectProperties, actProjectDelete, actTasksRename, actProjectsRefresh, actProjectHTMLHelpCreate,
        actProjectHTMLHelpOpen, actProjectZip, actProjectOpenProjectFolder, actProjectOpenStartPage,
        actProjectSetStartPage, actProjectRelink };
}

} // namespace ks
