// ui/dialogs/new_project_dialog.h — TdlgNewProject ("新建方案"): a project
// for the page the browser shows, made in one step from a template file.
// It asks only for the start address, where the site goes, the project's
// name and its project folder; the download rules are the template's.
//
//   TdlgNewProject dialog(browser.CurrentLocation(), title, templateFile, window);
//   dialog.exec();   // 确定: saved, not scheduled; 立即执行: saved with
//                    // "Now" for the scheduler; 取消 or Escape: nothing
//   dialog.ProjectFile()   // the file written, after 确定 or 立即执行
//
// The address is shown only when it is an http or https address ("http://"
// otherwise, with no name). A project of the same name in the same folder
// is replaced only when the user says so; it then goes to the trash with its
// queue file, so that the new project never takes up the old one's queue.
// A running project is never replaced. The dialog also stays open, saying
// why, for a name that would hide the project (a leading dot), a project
// folder outside the projects folder, or a destination not named in full.
#pragma once

#include "content/cookie_header.h"
#include "content/template.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ks {

class TLinkLabel;

class TdlgNewProject : public QDialog {
    Q_OBJECT

public:
    // address: the page's address, empty when the browser shows a local
    // file; title: the page's title (kept, not shown); templateFile: the
    // ".ktpl" file whose rules the project takes.
    TdlgNewProject(
        const QString& address, const QString& title, const QString& templateFile, QWidget* parent = nullptr);

    // 确定: the project saved without a schedule; the dialog closes with OK.
    void accept() override;
    // 立即执行: the project saved to run now; the dialog closes with OK.
    void RunNow();

    // Where the browser's cookies come from when the project is saved: those
    // of the start address's site become the project's login session.
    void SetBrowserCookies(std::function<std::vector<TBrowserCookie>()> cookies)
    {
        m_browserCookies = std::move(cookies);
    }

    // The project file written; empty until a project was saved.
    QString ProjectFile() const { return m_projectFile; }
    QString PageTitle() const { return m_title; }

private:
    QWidget* BuildAddressStep();
    QWidget* BuildTemplateStep();
    QWidget* BuildDestinationStep();
    QWidget* BuildProjectGroup();
    void ShowInputs(const QString& address, const QString& templateFile);
    void ConnectEdits();
    void EnableButtons();
    void BrowseDestination();
    void ToggleDescription();
    // Saves the project (runNow: with "Now" for the scheduler) and closes;
    // stays open when the user keeps an existing project or it cannot go.
    void CreateProject(bool runNow);
    bool MakeRoomFor(const QString& projectFile);

    QString m_title;
    QString m_projectFile;
    std::function<std::vector<TBrowserCookie>()> m_browserCookies;
    TKSTemplate m_template;
    QComboBox* m_address = nullptr;
    TLinkLabel* m_templateName = nullptr;
    QLabel* m_description = nullptr;
    QLineEdit* m_destination = nullptr;
    QCheckBox* m_saveFullPath = nullptr;
    QLineEdit* m_name = nullptr;
    QComboBox* m_folder = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_runNow = nullptr;
};

} // namespace ks
