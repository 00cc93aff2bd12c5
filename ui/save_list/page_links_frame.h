// ui/save_list/page_links_frame.h — TframePageLinks, the "Links" view of a
// browser tab: the page's own address, its frames and its links, one row
// each, sortable by any column.
//
//   TframePageLinks links;
//   links.SetSource(&pageSource);
//   links.Refresh();                  // reads the page shown, again each time
//   links.ShowLinks(pageUrl, title, readLinks);   // what Refresh shows
//
// Columns "文件名" (the address's file name), "链接文本", "类型" (its
// extension), "标记" (FRAME or A; empty for the page itself, drawn bold)
// and "网址". A click on a header sorts, a second click on it reverses; a
// double-click opens the row's address in the browser.
#pragma once

#include "ui/save_list/page_source.h"

#include <QWidget>

#include <vector>

class QStandardItemModel;
class QTreeView;

namespace ks {

class TframePageLinks : public QWidget {
    Q_OBJECT
public:
    explicit TframePageLinks(QWidget* parent = nullptr);

    void SetSource(TPageSource* source) { m_source = source; }
    void Refresh();
    // Every address resolved against the folder of pageUrl, each row once.
    void ShowLinks(const QString& pageUrl, const QString& title, const std::vector<TWrittenLink>& links);
    QStandardItemModel* Model() const { return m_model; }
    QTreeView* View() const { return m_view; }

signals:
    void refreshed();

private:
    TPageSource* m_source = nullptr;
    QStandardItemModel* m_model = nullptr;
    QTreeView* m_view = nullptr;
};

} // namespace ks
