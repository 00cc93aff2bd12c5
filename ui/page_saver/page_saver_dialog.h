// ui/page_saver/page_saver_dialog.h — TdlgPageSaverProject: creates a
// page-saver project, or adds pages to one, and saves the pages into it.
//
// For a new project ("新建网页保存方案") the user confirms a name and a
// folder (made from the title or the first address) and presses "保存";
// for an existing one ("添加到页面保存方案") saving starts at once. Each
// page is opened in a thumbnail, then saved with its frames and resources
// (as served, or as shown when the user chose so) on a thread of its own,
// and joins the project once saved. When every page is done the saved
// pages are relinked and the dialog closes with OK — unless a page was not
// saved: then the dialog lists each such page with its reason and stays
// until the user closes it. Only web pages are saved. The project file is
// written before the first page is fetched.
//
//   TPageSaverRequest request;
//   request.addresses = {"http://host/a.htm"};  request.title = "A";
//   TdlgPageSaverProject dialog(request, browserProfile, window);
//   if (dialog.exec() == QDialog::Accepted) select(dialog.ProjectFile());
//
// Cancel stops after the file being saved; what was saved stays listed and
// relinked.
#pragma once

#include <QDialog>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QToolButton;
class QWebEngineProfile;

namespace ks {

class TBrowserCookieJar;
class TPageSaver;
class TPageSaverProject;
class TThumbnailStrip;

struct TPageSaverRequest {
    QStringList addresses;
    QString title; // offered for a new project's name
    QString projectFile; // the page-saver project to add to; empty: a new one
    bool insertPageInfo = false;
    QString nameAndVersion; // "Kestrow 7.0.0.1"
    QString homeAddress;
};

class TdlgPageSaverProject : public QDialog {
    Q_OBJECT
public:
    TdlgPageSaverProject(TPageSaverRequest request, QWebEngineProfile* profile, QWidget* parent = nullptr);
    ~TdlgPageSaverProject() override;

    // The project saved into (once saving began).
    QString ProjectFile() const;
    QStringList SavedAddresses() const { return m_saved; }
    QStringList FailedAddresses() const { return m_failed; }
    // Why each of FailedAddresses was not saved, in the same order.
    QStringList FailureReasons() const { return m_failures; }
    // How long a thumbnail may take to load (tests shorten it).
    void SetThumbTimeout(int milliseconds);

    QLineEdit* edProjectName = nullptr;
    QLineEdit* edSaveTo = nullptr;
    QToolButton* btnSaveTo = nullptr;
    QCheckBox* cbSaveAsShown = nullptr;
    QAction* actSave = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;
    QListWidget* lbURLs = nullptr;
    TThumbnailStrip* Strip() const { return m_strip; }

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* BuildProjectPanel();
    QWidget* BuildProgressPanel();
    void SuggestNameAndFolder();
    void ChooseFolder();
    void Save();
    void SaveTick();
    void ShowStatus();
    void StartPage(std::optional<QString> shown);
    void PageDone();
    void StartFinish();
    void Finished();
    void MarkFailed(const QString& address, const QString& reason);
    void StopWorker();

    TPageSaverRequest m_request;
    QWebEngineProfile* m_profile = nullptr;
    TBrowserCookieJar* m_cookies = nullptr;
    QWidget* m_projectPanel = nullptr;
    QWidget* m_progressPanel = nullptr;
    QLabel* m_totalBytes = nullptr;
    QLabel* m_totalFiles = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_progressText = nullptr;
    QProgressBar* m_progress = nullptr;
    TThumbnailStrip* m_strip = nullptr;
    QTimer m_saveTimer;
    QTimer m_statusTimer;
    std::unique_ptr<TPageSaverProject> m_project;
    std::unique_ptr<TPageSaver> m_saver;
    std::thread m_worker;
    std::atomic<bool> m_workerDone { false };
    std::atomic<int> m_outcome { 0 };
    QString m_current; // the address being saved
    std::string m_projectError; // written by the worker, read once it is done
    bool m_finishing = false;
    bool m_pageRunning = false; // a page's worker ran and is not collected yet
    bool m_started = false;
    bool m_closing = false;
    bool m_finished = false; // done, with failures shown until the user closes
    QStringList m_saved;
    QStringList m_failed;
    QStringList m_failures;
};

} // namespace ks
