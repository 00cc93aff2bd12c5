/*
 * Builds the toolbar shown while a tab's page is being edited: each action sends one editing
 * command to m_page. Four helpers make the actions, and they differ in how the command's value is
 * obtained. AddCommand sends none, AddAsking asks for an address, AddColour asks for a colour, and
 * AddEdit triggers one of the page's built-in web actions instead of RunCommand. Captions are
 * marked with QT_TRANSLATE_NOOP and translated once, when each action is added. Object names let
 * Action find an action later. The page is held by reference, so the toolbar must not outlive it.
 */
#include "ui/browser/design_tools.h"

#include "ui/browser/page_scripts.h"

#include <QAction>
#include <QColorDialog>
#include <QCoreApplication>
#include <QIcon>
#include <QInputDialog>
#include <QWebEnginePage>

namespace ks {

TframeBrowserDesignmodeTools::TframeBrowserDesignmodeTools(QWebEnginePage& page, QWidget* parent)
    : QToolBar(parent)
    , m_page(page)
{
    setObjectName(QStringLiteral("designModeTools"));
    setIconSize(QSize(16, 16));
    // Buttons show only their captions, even though most actions are given theme icons.
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Command names are passed to RunCommand exactly as written here, whatever their case.
    AddCommand("actBold", QT_TRANSLATE_NOOP("ks::TframeBrowserDesignmodeTools", "粗体"), "Bold", "format-text-bold");
    AddCommand(
        "actItalic", QT_TRANSLATE_NOOP("ks::TframeBrowserDesignmodeTools", "斜体"), "Italic", "format-text-italic");
    AddCommand("actUnderline", QT_TRANSLATE_NOOP("ks::TframeBrowserDesignmodeTools", "下划线"), "Underline",
        "format-text-underline");
    AddCommand("actStrikethrough", QT_TRANSLATE_NOOP("ks::TframeBrowserDesignmodeTools", "删除线"), "Strikethrough",
        "format-text-strikethrough");
    addSeparator();
    AddCommand("actAlignLeft", QT_TRANSLATE_NOOP("ks::TframeBrowserDesignmodeTools", "左对齐"), "Justifyleft",
        "format-justify-left");
    AddCommand("actAlignCenter", QT_TRANSLATE_NOOP("ks::TframeBrowserDesignmodeTools", "居中对齐"), "Justifycenter",
        "format-justify-center");
    AddCommand("actAlignRight", QT_TRANSLATE_NOOP("ks::TframeBrowserDesignmodeTools", "右对齐"), "Justifyright",
        "format-justify-right");
    addSeparator();
    AddCommand("actNumberedList", QT_TRANSLATE_NOOP("ks::TframeBrowserDesignmodeTools", "编号列表"),
        "insertorderedlist", "format-list-ordered");
    AddCommand("actBulletList", QT_TRANSLATE_NOOP("ks::TframeBrowserDesignmodeTools", "子弹列表"),
        "insertunorderedlist", "format-list-unordered");
    AddCommand(
        "actOutdent", QT_TRANSLATE_NOOP("ks::TframeBrowserDesignmodeTools", "外移"), "outdent", "format-indent-less");
    AddCommand(
        "actIndent", QT_TRANSLATE_NOOP("ks::TframeBrowserDesignmodeTools", "缩进"), "indent", "format-indent-more");
    addSeparator();
    // Cut, copy, paste, undo and redo use the page's own web actions rather than a command sent
    // through RunCommand.
    AddEdit("actCut", QT_TRANSLATE_NOOP("ks::TframeBrowserDesignmodeTools", "剪切"), QWebEnginePage::Cut, "edit-cut");
    AddEdit(
        "actCopy", QT_TRANSLATE_NOOP("ks::TframeBrowserDesignmodeTools", "复制"), QWebEnginePage::Copy, "edit-copy");
    AddEdit(
        "actPaste", QT_TRANSLATE_NOOP("ks::TframeBrowserDesignmodeTools", "粘贴"), QWebEnginePage::Paste, "edit-paste");
    AddEdit(
        "actUndo", QT_TRANSLATE_NOOP("ks::TframeBrowserDesignmodeTools", "撤消"), QWebEnginePage::Undo, "edit-undo");
    AddEdit(
        "actRedo", QT_TRANSLATE_NOOP("ks::TframeBrowserDesignmodeTools", "重复"), QWebEnginePage::Redo, "edit-redo");
    addSeparator();
    AddAsking("actInsertImage", QT_TRANSLATE_NOOP("ks::TframeBrowserDesignmodeTools", "插入图像"), "InsertImage",
        "insert-image");
    // An empty icon name gives the action no theme icon.
    AddCommand(
        "actInsertRule", QT_TRANSLATE_NOOP("ks::TframeBrowserDesignmodeTools", "水平线"), "inserthorizontalrule", "");
    // For AddColour the last argument is the colour dialog's title, used untranslated, not an icon
    // name.
    AddColour(
        "actTextColor", QT_TRANSLATE_NOOP("ks::TframeBrowserDesignmodeTools", "文本颜色"), "forecolor", "Text Color");
    AddColour("actHighlight", QT_TRANSLATE_NOOP("ks::TframeBrowserDesignmodeTools", "高亮"), "backcolor", "Highlight");
    AddAsking("actInsertLink", QT_TRANSLATE_NOOP("ks::TframeBrowserDesignmodeTools", "插入链接"), "createlink",
        "insert-link");
}

QAction* TframeBrowserDesignmodeTools::Action(const QString& name) const
{
    // Linear search by object name, for example Action("actBold"); returns nullptr when no action
    // has that name.
    for (QAction* action : actions())
        if (action->objectName() == name)
            return action;
    return nullptr;
}

void TframeBrowserDesignmodeTools::AddCommand(
    const char* name, const char* caption, const char* command, const char* icon)
{
    QAction* action = addAction(QIcon::fromTheme(QLatin1String(icon)),
        QCoreApplication::translate("ks::TframeBrowserDesignmodeTools", caption));
    action->setObjectName(QLatin1String(name));
    const QString text = QLatin1String(command);
    // The command text is captured by value. m_page is reached through this, which is why the page
    // must still exist when the action fires.
    connect(action, &QAction::triggered, this, [this, text] { RunCommand(m_page, text); });
}

// The browser engine shows no dialog for these: the address is asked here.
void TframeBrowserDesignmodeTools::AddAsking(
    const char* name, const char* caption, const char* command, const char* icon)
{
    QAction* action = addAction(QIcon::fromTheme(QLatin1String(icon)),
        QCoreApplication::translate("ks::TframeBrowserDesignmodeTools", caption));
    action->setObjectName(QLatin1String(name));
    const QString text = QLatin1String(command);
    const QString title = QCoreApplication::translate("ks::TframeBrowserDesignmodeTools", caption);
    connect(action, &QAction::triggered, this, [this, text, title] {
        bool ok = false;
        const QString address = QInputDialog::getText(
            this, title, QStringLiteral("URL:"), QLineEdit::Normal, QStringLiteral("http://"), &ok);
        if (ok && !address.trimmed().isEmpty())
            RunCommand(m_page, text, address.trimmed());
    });
}

void TframeBrowserDesignmodeTools::AddColour(
    const char* name, const char* caption, const char* command, const char* title)
{
    QAction* action = addAction(QCoreApplication::translate("ks::TframeBrowserDesignmodeTools", caption));
    action->setObjectName(QLatin1String(name));
    const QString text = QLatin1String(command);
    const QString dialogTitle = QLatin1String(title);
    connect(action, &QAction::triggered, this, [this, text, dialogTitle] {
        // The dialog opens on yellow. Cancelling gives an invalid colour and nothing runs. A
        // chosen colour is passed as its "#rrggbb" name, for example "#ffff00".
        const QColor colour = QColorDialog::getColor(Qt::yellow, this, dialogTitle);
        if (colour.isValid())
            RunCommand(m_page, text, colour.name());
    });
}

void TframeBrowserDesignmodeTools::AddEdit(const char* name, const char* caption, int webAction, const char* icon)
{
    QAction* action = addAction(QIcon::fromTheme(QLatin1String(icon)),
        QCoreApplication::translate("ks::TframeBrowserDesignmodeTools", caption));
    action->setObjectName(QLatin1String(name));
    connect(action, &QAction::triggered, this,
        [this, webAction] { m_page.triggerAction(static_cast<QWebEnginePage::WebAction>(webAction)); });
}

} // namespace ks
