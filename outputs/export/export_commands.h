// outputs/export/export_commands.h — when the export commands of the projects view
// can run, worked out in the engine so that every front end agrees.
//
//   TExportCommandStates s = ExportCommandStates(App().SelectedTask().get(), App().ActiveTask().get());
//   actProjectHTMLHelpCreate->setEnabled(s.htmlHelpCreateEnabled);
//   actProjectZip->setEnabled(s.zipEnabled);
//   actProjectHTMLHelpOpen->setEnabled(s.htmlHelpOpenEnabled);
//   if (s.htmlHelpOpenEnabled) actProjectHTMLHelpOpen->setStatusTip(s.htmlHelpOpenHint);
//       // "打开 HTML 帮助文件 (/sites/site/site.chm)"
//
// Creating help and packing a Zip need a selected project that is a
// page-saver project or has saved at least one page; opening the help needs
// the active project's ".chm" (HtmlHelpFilePath) to exist.
#pragma once

#include <string>

namespace ks {

class TKSTask;

struct TExportCommandStates {
    bool htmlHelpCreateEnabled = false; // actProjectHTMLHelpCreate
    bool zipEnabled = false; // actProjectZip
    bool htmlHelpOpenEnabled = false; // actProjectHTMLHelpOpen
    std::string htmlHelpOpenHint; // its hint while enabled, else empty
};

TExportCommandStates ExportCommandStates(const TKSTask* selected, const TKSTask* active);

} // namespace ks
