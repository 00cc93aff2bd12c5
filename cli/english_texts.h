// cli/english_texts.h — kestrow-cli's own English words for what the engine
// words in Chinese for the desktop program: project statuses, the captions
// of the passes after a run, and why a start address is refused. Stored
// files and the engine keep their texts.
//
//   ProjectStatusWords(TProjectStatus::ProjectComplete) == "project complete"
//   PassCaptionWords("页面信息: site") == "Page information: site"
//   BadAddressText("ftp://h/") == "not an http or https address: ftp://h/"
//   ExportFailureWords("找不到方案文件: /p.kprj") == "project file not found: /p.kprj"
#pragma once

#include "engine/project/project_state.h"

#include <string>

namespace ks::cli {

std::string ProjectStatusWords(TProjectStatus status);
// A caption of another kind is given back as it is.
std::string PassCaptionWords(const std::string& caption);
// An export's failure in English: the engine words it for the desktop
// program's message box. A message of another kind is given back as it is.
std::string ExportFailureWords(const std::string& message);
// Why MakeNewProject refused address: too long, or not a web address.
std::string BadAddressText(const std::string& address);

} // namespace ks::cli
