// engine/project/project_check.h — whether a project file's text can be
// trusted before anything is read from it, run or written.
//
//   CheckProjectText("", sites)                      -> {"", "the file is empty"}
//   CheckProjectText("[Project]\nURL=ftp://x\n...", sites)
//                                                    -> {"URL", "not an http or https address: ftp://x"}
//   CheckProjectText(soundText, sites)               -> nullopt
//
// A damaged file (cut short, random bytes, NULs, numbers out of range, a
// wrong type) is refused whole: reading it with defaults would start a run
// with an empty address and overwrite the intact queue file beside it.
// Dates stay lenient (an unparsable one reads as none), as hand-made files
// rely on.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ks {

struct TProjectProblem {
    std::string key; // the key or section at fault; empty for the whole file
    std::string problem;

    // "key "Total Pages": not a number: abc", or the problem alone.
    std::string Text() const;
};

// sitesFolder is what "<DEFAULTDIR>" in Destination stands for.
std::optional<TProjectProblem> CheckProjectText(std::string_view text, const std::string& sitesFolder);

} // namespace ks
