// ui/project_editor/key_filter.h — refuses, with a beep, the keys a name or
// folder edit may not take; what is pasted is cleaned afterwards.
//
//   InstallKeyFilter(nameEdit, IsRefusedFileNameChar);
#pragma once

#include <QChar>

class QWidget;

namespace ks {

using TRefusedChar = bool (*)(QChar);

// Lives as long as edit does.
void InstallKeyFilter(QWidget* edit, TRefusedChar refused);

} // namespace ks
