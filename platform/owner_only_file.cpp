/*
 * Writes text files with owner-only mode 0600 through the atomic text writer, and checks that an
 * existing file keeps group and others out.
 */
#include "platform/owner_only_file.h"

#include "content/file_utils.h"

#include <sys/stat.h>

namespace ks {

void SaveTextFileOwnerOnly(const std::string& path, std::string_view text)
{
    SaveTextFileAtomic(path, text, 0600u);
}

bool IsOwnerOnly(const std::string& path)
{
    struct stat info { };
    return ::stat(path.c_str(), &info) == 0 && (info.st_mode & 077) == 0;
}

} // namespace ks
