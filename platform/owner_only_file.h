// platform/owner_only_file.h — files that hold a secret in clear (a project
// file with its site password where no keychain is at hand): written so that
// only their owner may read them, from the first byte on.
//
//   SaveTextFileOwnerOnly("/p/site.kprj", text);   // mode 0600, atomic
//   IsOwnerOnly("/p/site.kprj") == true
#pragma once

#include <string>
#include <string_view>

namespace ks {

// Writes text to a temporary file created with mode 0600 beside path, flushes
// it to disk and renames it into place: a crash leaves the old file or the
// new one. Creates the folder when missing. Throws TFileError.
void SaveTextFileOwnerOnly(const std::string& path, std::string_view text);
// True when the file exists and neither group nor others may read or write it.
bool IsOwnerOnly(const std::string& path);

} // namespace ks
