// ui/project_pages/project_pages_frame.h — TframeProjectPages, the list of the
// selected project's stored pages in the main window's Pages panel. The
// projects view's selection fills it; while that project is the one
// downloading, the queue items the engine reports join it. Choosing a row
// (selecting it or double-clicking it) asks for its local file in the
// browser.
//
//   TframeProjectPages pages;
//   connect(&pages, &TframeProjectPages::openPage, browser, [](const QString& file) { ... });
//   pages.FillForProject(path);                   // the projects view's selection
//   pages.AddQueueItems(indexes);                 // the bridge's queueItemsChanged
#pragma once

#include <QList>
#include <QString>
#include <QTreeView>

namespace ks {

class TProjectPagesModel;

class TframeProjectPages : public QTreeView {
    Q_OBJECT

public:
    explicit TframeProjectPages(QWidget* parent = nullptr);

    // The stored pages of the project file (a crawl or a page-saver
    // project); empty when it cannot be loaded.
    void FillForProject(const QString& projectFile);
    // Items of the active project's queue the engine reported; nothing
    // unless the list shows the active project.
    void AddQueueItems(const QList<int>& indexes);

    QString ProjectFile() const { return m_projectFile; }
    // The local file of the row the user chose, or empty.
    QString CurrentLocalFile() const;
    TProjectPagesModel& Model() const { return *m_model; }

signals:
    void openPage(const QString& localFile);

private:
    void Open(const QModelIndex& index);

    TProjectPagesModel* m_model = nullptr;
    QString m_projectFile;
    std::string m_viewFileTypes;
    int m_lastOpened = -1;
};

} // namespace ks
