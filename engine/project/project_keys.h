// engine/project/project_keys.h — the [Project] keys of the project file,
// one table for both directions: each key's name, the project field it
// holds, how it is stored and its default. The table's order is the order
// the keys are written in.
//
//   TProfileFile ini = TProfileFile::FromText(text);
//   ReadProjectKeys(ini, task, sitesFolder);     // every key, defaults where missing
//   WriteProjectKeys(out, task, filePassword);   // every key, in table order
//
// The password's keychain entry, the [URLs] section and the template's
// section are the project file's own business (project_file.cpp).
#pragma once

#include "content/profile_file.h"

#include <optional>
#include <string>
#include <string_view>

namespace ks {

class TKSTask;
struct TProjectProblem;

inline constexpr std::string_view kProjectSection = "Project";
inline constexpr std::string_view kUrlsSection = "URLs";

// Sets every field of the table from ini; a missing key gives its default.
// sitesFolder is what "<DEFAULTDIR>" in Destination stands for.
void ReadProjectKeys(const TProfileFile& ini, TKSTask& task, const std::string& sitesFolder);
// The Destination a project file holds, read as ReadProjectKeys reads it,
// without reading the rest of the project.
std::string ReadProjectDestination(const TProfileFile& ini, const std::string& sitesFolder);
// The first key whose value cannot be read as the table says (a number that
// is no number or out of range, a boolean that is neither, a folder that is
// not absolute), a missing start address key, an unusable start address,
// or an entry of [URLs] that is no address; nothing when all can be read.
// (An empty address or site folder loads; no run starts with it.)
std::optional<TProjectProblem> CheckProjectKeys(const TProfileFile& ini, const std::string& sitesFolder);
// Writes every key of the table into ini's [Project]. filePassword is what
// the file keeps of the password: empty when the keychain holds it.
void WriteProjectKeys(TProfileFile& ini, const TKSTask& task, const std::string& filePassword);

} // namespace ks
