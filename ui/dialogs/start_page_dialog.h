// ui/dialogs/start_page_dialog.h — TdlgProjectStartPage ("设置方案起始页"): the
// user chooses which page opens a downloaded project offline: the first page
// saved, a page of the site named here, or a table of contents the program
// writes ("Start.htm"); and whether autorun files are written.
//
//   TdlgProjectStartPage dialog(*task, window);      // shows the stored choice
//   dialog.exec();     // "下一步 >": stored, Start.htm written for type 2,
//                      // project saved, autorun files written, closed with OK
//
// The automatic step after each run applies the stored choice without this
// dialog (StartPageStep, engine/project/start_page.h). The project stays the
// caller's; it must not be running.
#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace ks {

class TKSTask;

class TdlgProjectStartPage : public QDialog {
    Q_OBJECT

public:
    static constexpr const char* kPageOutsideText
        = QT_TRANSLATE_NOOP("ks::TdlgProjectStartPage", "起始页必须在方案保存到文件夹之内");

    explicit TdlgProjectStartPage(TKSTask& task, QWidget* parent = nullptr);

    // "下一步 >": the choice stored and applied; closes with OK, or stays
    // on the options page with a message when a file cannot be written.
    void Next();

private:
    QWidget* BuildOptionsPage();
    QWidget* BuildProgressPage();
    void ShowStoredChoice();
    int ChosenType() const;

    TKSTask& m_task;
    QStackedWidget* m_pages = nullptr;
    std::array<QRadioButton*, 4> m_types {};
    QLineEdit* m_page = nullptr;
    QCheckBox* m_autorun = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_next = nullptr;
};

} // namespace ks
