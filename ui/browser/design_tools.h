// ui/browser/design_tools.h — TframeBrowserDesignmodeTools, the bar on top
// of a tab while its page is in design mode: each button runs one editing
// command on the page. Where the browser engine has no dialog of its own
// (an image or link address, a colour) the program asks.
//
//   auto* tools = new TframeBrowserDesignmodeTools(*page, tab);
//   tools->Action("actBold")->trigger();
#pragma once

#include <QToolBar>

class QWebEnginePage;

namespace ks {

class TframeBrowserDesignmodeTools : public QToolBar {
    Q_OBJECT
public:
    TframeBrowserDesignmodeTools(QWebEnginePage& page, QWidget* parent = nullptr);

    // The button's command by its action name ("actBold"), or null.
    QAction* Action(const QString& name) const;

private:
    void AddCommand(const char* name, const char* caption, const char* command, const char* icon);
    void AddAsking(const char* name, const char* caption, const char* command, const char* icon);
    void AddColour(const char* name, const char* caption, const char* command, const char* title);
    void AddEdit(const char* name, const char* caption, int webAction, const char* icon);

    QWebEnginePage& m_page;
};

} // namespace ks
