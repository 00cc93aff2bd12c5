// ui/dialogs/options_dialog.h — TdlgOptions ("Kestrow 选项"): the
// program-wide settings of the application context on five pages chosen
// from a tree: general, performance (save interval, delay between
// downloads, parser speed), the user agent, the proxy server and the
// default sites folder.
//
//   TdlgOptions dialog(window);   // reads the settings now
//   dialog.exec();                // OK: every setting written through its
//                                 // setter; Cancel or Escape: nothing
//
// The engine reads these settings at each request and each turn of its
// workers, so what OK writes takes effect at once. The number of
// connections and the priority belong to the connections pane.
#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QRadioButton;
class QSlider;
class QSpinBox;
class QStackedWidget;
class QTreeWidget;

namespace ks {

class TdlgOptions : public QDialog {
    Q_OBJECT

public:
    static constexpr const char* kAnonymousAgent = QT_TRANSLATE_NOOP("ks::TdlgOptions", "匿名");

    explicit TdlgOptions(QWidget* parent = nullptr);

    // OK: every setting of the dialog written through the application
    // context's setters, then closed with OK.
    void accept() override;

private:
    QWidget* BuildGeneralPage();
    QWidget* BuildPerformancePage();
    QWidget* BuildConnectionPage();
    QGridLayout* BuildTransferLimits(QWidget* group);
    QWidget* BuildProxyPage();
    QWidget* BuildFoldersPage();
    void BuildTree();
    void ShowSettings();
    void ShowPage();
    void EnableProxyEdits();
    void DelayInMilliseconds();
    void DelayInSeconds();
    void BrowseFolder();

    QTreeWidget* m_tree = nullptr;
    QStackedWidget* m_pages = nullptr;
    QCheckBox* m_insertPageInfo = nullptr;
    QCheckBox* m_showSummary = nullptr;
    QCheckBox* m_beep = nullptr;
    QCheckBox* m_startPage = nullptr;
    QSpinBox* m_taskSave = nullptr;
    QSpinBox* m_delay = nullptr;
    QRadioButton* m_milliseconds = nullptr;
    QRadioButton* m_seconds = nullptr;
    QSlider* m_parserSpeed = nullptr;
    QComboBox* m_userAgent = nullptr;
    QSpinBox* m_lowSpeedLimit = nullptr; // bytes a second
    QSpinBox* m_transferTimeLimit = nullptr; // seconds
    QCheckBox* m_useProxy = nullptr;
    std::array<QLineEdit*, 4> m_proxyEdits {}; // address, port, user, password
    QLineEdit* m_folder = nullptr;
};

} // namespace ks
