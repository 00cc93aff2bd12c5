// engine/project/start_page.h — the page that opens a downloaded project offline:
// the first page saved, a page the user named, or a table of contents
// ("Start.htm") written into the destination folder; and the autorun files
// that open it from a disc.
//
// After every run that saved at least one page the stored choice is applied
// again (StartPageStep: the start-page dialog's automatic mode); the dialog's
// interactive mode calls ApplyStartPage with the user's choice.
//
//   task.StartPageType = TStartPageType::SimpleContents;
//   StartPageStep(task);     // Start.htm rewritten, project saved, autorun files written
//   ApplyStartPage(task, {.type = TStartPageType::Selected, .selectedPage = "host/about.htm", .createAutorun = false});
//
// Types: see TStartPageType (engine/project/project_state.h).
#pragma once

#include "engine/project/project_state.h"

#include <string>

namespace ks {

class TKSTask;

inline constexpr const char* kContentsPageName = "Start.htm";

// What the start-page dialog's "下一步 >" takes from its controls.
struct TStartPageChoice {
    TStartPageType type = TStartPageType::FirstSaved;
    std::string selectedPage; // kept only for Selected
    bool createAutorun = true;
};

// The dialog's Next: stores the choice (SelectedStartPage emptied unless
// type 1), writes Start.htm for type 2, saves the project and writes the
// autorun files. Throws TFileError when a file cannot be written.
void ApplyStartPage(TKSTask& task, const TStartPageChoice& choice);

// The automatic mode: when the project saved at least one page, applies
// the project's stored choice again. True when it ran.
bool StartPageStep(TKSTask& task);

// The bytes of the simple table-of-contents page. The project name is
// escaped for HTML; the list of saved pages comes from SavedPagesList, which
// escapes the titles and links it writes.
std::string SimpleContentsPage(TKSTask& task);

// The page the project opens with offline, as its launcher names it: the
// local file of the first start address, the page the user chose (only one
// inside the destination folder) or Start.htm. Empty when there is none.
std::string StartPageFile(TKSTask& task);

// The maker's notice that ends the contents page's disclaimer.
std::string MakerNotice();

} // namespace ks
