// ui/project_editor/project_page.h — the editor's first page ("方案"): the
// project's name and folder, its start links, the site login, the login
// session it carries, the destination folder and "保存完整路径".
//
// The page holds the controls; the dialog (edit_task_dialog.h) fills them,
// reacts to their changes and reads them back.
#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace ks {

class TProjectPage : public QWidget {
    Q_OBJECT

public:
    explicit TProjectPage(QWidget* parent = nullptr);

    // Shows or hides the login edits: hidden, disabled and grey unless the
    // site needs a password.
    void ShowLogin(bool on);
    // Shows whether the project carries a login session (the cookies of a
    // browser tab or a cookie file, kept beside the project): hidden when
    // it carries none; cleared says it goes when the project is saved.
    void ShowSession(bool carries, bool cleared = false);
    // Chooses the destination folder in a folder dialog ("浏览文件夹").
    void BrowseFolder();

    QLineEdit* name = nullptr;
    QComboBox* category = nullptr;
    QPlainTextEdit* startLinks = nullptr;
    QCheckBox* needsPassword = nullptr;
    QLabel* userLabel = nullptr;
    QLineEdit* user = nullptr;
    QLabel* passwordLabel = nullptr;
    QLineEdit* password = nullptr;
    QLabel* sessionLabel = nullptr;
    QPushButton* clearSession = nullptr;
    QLineEdit* destination = nullptr;
    QToolButton* browse = nullptr;
    QCheckBox* saveFullPath = nullptr;

signals:
    // The user typed into the destination edit (not a change made by the dialog).
    void destinationTyped();
};

} // namespace ks
