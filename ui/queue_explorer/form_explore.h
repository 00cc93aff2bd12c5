// ui/queue_explorer/form_explore.h — TFormExplore ("资源管理器"), the queue
// explorer: every item of the active project's queue in a table
// (TExploreModel), and its pop-up menu to mark items for the next run, to
// take marks off, and to open an item or its referrer live or from the
// local copy in the window's browser.
//
//   TFormExplore explorer;
//   connect(&explorer, &TFormExplore::browse, browser, &TframeBrowser::Navigate);
//   explorer.Reload();                                 // the active project
//   connect(&bridge, &TEngineBridge::queueItemsChanged, &explorer, &TFormExplore::RefreshItem);
//
// A click on a row's mark picture (or Space) flips the mark of a waiting item; a
// double-click opens the item's local file, with Shift its referrer's
// address. The marks are engine commands (engine/queue/queue_marks.h):
// made under the project's queue lock, never on an item in flight.
// Column widths are kept in the settings.
#pragma once

#include "engine/queue/queue_marks.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>
#include <string>

class QAction;
class QMenu;
class QTableView;

namespace ks {

class TExploreModel;
class TKSTask;
struct TQueueRow;

class TFormExplore : public QWidget {
    Q_OBJECT

public:
    explicit TFormExplore(QWidget* parent = nullptr);
    ~TFormExplore() override;

    // The active project's queue from its top (the same project keeps the
    // place in the list).
    void Reload();
    // Items of the active project's queue the engine reported (address lines).
    void RefreshItem(const QList<int>& addressLines);
    // Holds nothing while hidden; Reload brings the rows back.
    void Release();

    // The commands of the pop-up menu, on the selected rows.
    void Mark(TMarkCommand command);
    void Browse(bool referrer, bool offline);
    // The click on a row's mark picture.
    void ToggleMark(int row);
    // The selected rows' address lines, ascending.
    std::vector<int> SelectedAddressLines() const;

    TExploreModel& Model() const { return *m_model; }
    QTableView& List() const { return *m_list; }
    QMenu& Menu() const { return *m_menu; }
    // The pop-up menu's state for the selection (done before it opens).
    void UpdateMenu();

signals:
    // An address or a local file URL for the browser.
    void browse(const QString& url);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenu();
    void OpenMenu(const QPoint& position);
    void OnPressed(const QModelIndex& index);
    void OnDoubleClicked(const QModelIndex& index);
    QString LocalFileUrl(const TQueueRow& row, bool referrer) const;
    // The crawl project the list shows, or showed before it was released.
    std::shared_ptr<TKSTask> ShownCrawlProject() const;
    void LoadColumnWidths();
    void SaveColumnWidths() const;

    TExploreModel* m_model = nullptr;
    std::string m_shownFile; // the project file of the last crawl project shown
    QTableView* m_list = nullptr;
    QMenu* m_menu = nullptr;
    QList<QMenu*> m_selectionMenus; // enabled only with a selection
    bool m_shiftDoubleClick = false; // Shift was down for the last double-click
    int m_reloads = 0; // Reload calls: a mark command that caused one needs no refresh of its own
};

} // namespace ks
