// ui/main_window/program_start_page.h — the program's start page: its own
// welcome page, served from this machine, so starting the program or
// closing the browser's last tab asks nothing of any web site.
//
//   ProgramStartPage() == "kestrow://welcome/"
//
// With the start page switched off the browser opens kBlankPage instead.
#pragma once

#include <QString>

namespace ks {

inline constexpr const char* kBlankPage = "about:blank";

QString ProgramStartPage();

} // namespace ks
