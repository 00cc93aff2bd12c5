// ui/save_list/url_list_form.h — TformURLList, the save list: a pane that
// gathers addresses with their titles while the user browses (the current
// page, all links of the page, a numbered series, dropped links or HTML),
// for the window's commands to hand to a project or a page-saver project.
//
//   auto* list = new TformURLList;
//   list->SetSource(&pageSource);                 // the browser it works with
//   list->AddUrlToList("Home", "http://host/");
//   list->Model().Addresses() == {"http://host/"}
//
// Columns "标题" and "网址"; at least one always shows. Which ones is kept
// in the settings ("URLListShowTitle", default on; "URLListShowURL",
// default off) under the browser's settings key.
#pragma once

#include <QWidget>

class QAction;
class QLabel;
class QMimeData;
class QStackedLayout;
class QToolBar;
class QTreeView;

namespace ks {

class TPageSource;
class TSaveListModel;

class TformURLList : public QWidget {
    Q_OBJECT
public:
    explicit TformURLList(QWidget* parent = nullptr);
    ~TformURLList() override;

    void SetSource(TPageSource* source);
    TSaveListModel& Model() const { return *m_model; }

    // Adds the address unchanged with its title, unless it is listed.
    void AddUrlToList(const QString& title, const QString& address);
    // The browser's page, titled by its title.
    void AddCurrentPage();
    // The page's frames and links (not the page itself).
    void GetAllLinks();
    // Opens the series dialog on the browser's address.
    void CreateSeries();
    // Adds a series (untitled) and shows the address column alone.
    void AddSeries(const QStringList& addresses);
    void ClearAll();
    void SetColumns(bool showTitle, bool showUrl);
    bool ShowsTitle() const;
    bool ShowsUrl() const;
    // Dropped or pasted data: addresses (text/uri-list or plain text) or HTML.
    // How many addresses were added.
    int AddDropped(const QMimeData& data);
    QTreeView* View() const { return lvURLs; }

    QAction* actURLListAddPageURL = nullptr;
    QAction* actURLListGetAllLinks = nullptr;
    QAction* actURLListCreateSeries = nullptr;
    QAction* actURLListClearAll = nullptr;
    QAction* actURLListShowTitle = nullptr;
    QAction* actURLListShowURL = nullptr;

signals:
    void countChanged(int count);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildActions();
    void UpdateActions();
    void UpdateHint();
    void RemoveSelected();
    void ApplyColumns();

    TSaveListModel* m_model = nullptr;
    TPageSource* m_source = nullptr;
    QToolBar* m_toolBar = nullptr;
    QStackedLayout* m_stack = nullptr;
    QTreeView* lvURLs = nullptr;
    QLabel* memoInfo = nullptr;
};

} // namespace ks
