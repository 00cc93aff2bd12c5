// ui/project_pages/project_page_source.h — the stored pages of a project as
// rows of the pages list, read from the project's queue: the one in memory
// while the project runs (row copies, QueueRowOf), otherwise its queue file.
//
//   const auto task = TKSTask::LoadProject(path);
//   std::vector<TPageRow> rows = StoredPageRows(*task, App().MaxItemsToDisplay(), ViewFileTypes());
//   std::optional<TPageRow> row = QueuePageRow(*active, index, ViewFileTypes());   // a reported item
//
// Record fields are split at the queue's separator (TAB, or the older 0xB6).
#pragma once

#include "ui/project_pages/page_rows.h"

#include <string>
#include <vector>

namespace ks {

class TKSTask;

// At most cap rows, in queue order.
std::vector<TPageRow> StoredPageRows(TKSTask& task, int cap, const std::string& viewFileTypes);
// A page-saver project: its saved-files list holds one record a line.
std::vector<TPageRow> PageSaverPageRows(TKSTask& task, int cap);
// The row of the queue's address line index, when the list shows that item.
std::optional<TPageRow> QueuePageRow(TKSTask& task, int index, const std::string& viewFileTypes);

} // namespace ks
