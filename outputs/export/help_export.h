// outputs/export/help_export.h — exporting a downloaded project as compiled HTML
// Help (".chm"): an HTML Help project (".hhp") listing the project's stored
// files, its contents and index files, a legal-notice page, and the help
// compiler (chmcmd by default, the setting HtmlHelpCompiler) run over them.
//
//   WriteHelpProject("/p/site.dwn", "/sites/site/", true, false, renameList, "site")
//       == "/sites/site/site.hhp"
//   // [OPTIONS] Auto Index=Yes ... Title=site, then [FILES]: the stored files
//   // relative to the destination in queue order, each once (ReadExportQueue),
//   // the files inside the destination they link to (ExportEntries), then
//   // legal_notice.htm. Beside it: site.hhc, site.hhk, legal_notice.htm
//   // (rewritten every time).
//
//   TExportResult r = ExportToHtmlHelp("/docs/我的 Kestrow 方案/General/site.kprj");
//   r.ok  -> r.path == "/sites/site/site.chm"
//   !r.ok -> r.message: the compiler missing (kHtmlHelpCompilerMissingText; the
//            GUI then opens kHtmlHelpCompilerInstallPage), or what it said;
//            empty when the project has no queue file (nothing written,
//            nothing to tell)
//
// The compiler runs with an argument list (never through a shell), in the
// destination folder, told not to look for files of its own (it would take
// in whatever a stored page's relative link reaches, outside the site too),
// and the export succeeds only when it ends with exit code 0 and a ".chm" it
// wrote. The main thread keeps handling events while it waits.
#pragma once

#include "content/rename_list.h"
#include "outputs/export/export_files.h"
#include "outputs/export/export_result.h"

#include <QtGlobal>
#include <string>
#include <string_view>

namespace ks {

class TKSTask;

// What the user is told when no help compiler can be found.
inline constexpr std::string_view kHtmlHelpCompilerMissingText = QT_TRANSLATE_NOOP(
    "ks::EngineTexts", "Kestrow 检测到 FAR 是非安装在你的系统中。\nFAR 请求 Kestrow 和基本 Zip 和 HTML 帮助功能");
// Where the compiler (chmcmd, of the Free Pascal utilities) can be had.
inline constexpr std::string_view kHtmlHelpCompilerInstallPage = "https://packages.debian.org/stable/fp-utils";

// Writes the help project of the queue file's stored files into
// destination (created with its parents) and returns the ".hhp" path; empty,
// and nothing written, when the queue file does not exist. An earlier
// project file, contents, index and legal notice are replaced.
std::string WriteHelpProject(const std::string& queueFile, const std::string& destination, bool saveFullPath,
    bool isPageSaver, TRenameList& renameList, const std::string& projectName);

// The fixed legal-notice page.
std::string LegalNoticePage();

// Destination + project name + ".chm": where the compiled help of task lies.
std::string HtmlHelpFilePath(const TKSTask& task);

// The compiler program a setting names: a name is looked up on the PATH, a
// path ("/" in it) must be an executable file. Empty when there is none.
std::string FindHtmlHelpCompiler(const std::string& setting);

// Loads the project afresh from its file and exports it (see above).
TExportResult ExportToHtmlHelp(const std::string& projectFile);
TExportResult ExportToHtmlHelp(const TKSTask& task);

} // namespace ks
