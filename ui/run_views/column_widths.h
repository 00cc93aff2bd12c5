// ui/run_views/column_widths.h — a list's column widths kept as a text of
// decimal widths, each followed by ",".
//
//   ColumnWidthsText({ 160, 100, 70 })               == "160,100,70,"
//   ApplyColumnWidthsText("200,,x,90", { 1, 2, 3, 4, 5 }) == { 200, 2, 3, 90, 5 }
//
// A missing, empty or unreadable field (or a negative one) leaves that
// column's width as it was.
#pragma once

#include <QString>

#include <vector>

namespace ks {

QString ColumnWidthsText(const std::vector<int>& widths);
std::vector<int> ApplyColumnWidthsText(const QString& text, std::vector<int> widths);

} // namespace ks
