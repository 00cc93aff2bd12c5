// content/comma_text.h — the comma form of a string list, as template files
// store their lists ("File Types", "URL Filters Include", ...).
//
// Writing: entries joined by ","; an entry that holds a space, a control
// character, a comma or a double quote is written in double quotes with its
// inner quotes doubled. A list of one empty entry is written "" so that it
// is told apart from an empty list.
// Reading: entries end at "," and also at any unquoted space or control
// character; a quoted entry ends at its closing quote (doubled quotes inside
// give one); a "," at the very end adds an empty last entry.
//
//   CommaText({".gif", ".jpg"})            == ".gif,.jpg"
//   CommaText({"[AL]a b", "[PL]say \"x\""}) == "\"[AL]a b\",\"[PL]say \"\"x\"\"\""
//   ParseCommaText("a b,\"c d\"")          == {"a", "b", "c d"}
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ks {

std::string CommaText(const std::vector<std::string>& list);
std::vector<std::string> ParseCommaText(std::string_view text);

} // namespace ks
