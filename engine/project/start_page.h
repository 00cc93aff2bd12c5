// engine/project/start_page.h — the page that opens a downloaded project offline:
// the first page saved, a page the user named, or a table of contents
// ("Start.htm") written into the destination folder; and the autorun files
// that open it from a disc.
//
// After every run that saved at least one page the stored choice is applied
// again (StartPageStep: the start-page dialog's automatic mode); the dialog's
// interactive mode calls ApplyStartPage with the user's choice.
//
//   task.StartPageType = 2;
//   StartPageStep(task);     // Start.htm rewritten, project saved, autorun files written
//   ApplyStartPage(task, {.type = 1, .selectedPage = "host/about.htm", .createAutorun = false});
//
// Types: 0 first saved page, 1 a selected page, 2 a simple table of
// contents (Start.htm), 3 a framed table of contents (only recorded).
#pragma once

#include <string>

namespace ks {

class TKSTask;

inline constexpr int TStartPageType::FirstSaved = 0;
inline constexpr int TStartPageType::Selected = 1;
inline constexpr int TStartPageType::SimpleContents = 2;
inline constexpr int TStartPageType::FramedContents = 3;

inline constexpr const char* kContentsPageName = "Start.htm";

// What the start-page dialog's "下一步 >" takes from its controls.
struct TStartPageChoice {
    int type = TStartPageType::FirstSaved;
    std::string selectedPage; // kept only for type 1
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

// The maker's notice that ends the contents page's disclaimer.
std::string MakerNotice();

} // namespace ks
