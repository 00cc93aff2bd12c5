// content/visible_excerpt.h — a piece of outside text made safe to print.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ks {

// At most maxBytes of text, fit to show on a terminal or in a log: every byte
// outside printable ASCII written as "\xNN" (a damaged file's bytes could
// otherwise move the cursor or change the terminal's state).
//   VisibleExcerpt("a\x1b[2Jb", 40) == "a\\x1b[2Jb"
std::string VisibleExcerpt(std::string_view text, std::size_t maxBytes);

} // namespace ks
