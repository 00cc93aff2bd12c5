// content/file_set.h — files written together: all new or all old.
//
//   SaveTextFilesAtomic({ { "/p/site.dwn", queueText }, { "/p/site.kprj", projectText } });
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ks {

// Files that belong together (a project file and its queue file): each text
// is written beside its path and flushed first; only when every one was
// written are they renamed into place, in order. A failure while writing (a
// full disk) leaves all the old files; nothing is left of the new ones.
struct TFileText {
    std::string path;
    std::string_view text;
    std::optional<unsigned> exactMode; // as for SaveTextFileAtomic
};
void SaveTextFilesAtomic(const std::vector<TFileText>& files);

} // namespace ks
