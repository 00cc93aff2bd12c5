// engine/core/version.h — the program's name and four-part version, as compiled in.
#pragma once

#include <string>

namespace ks {

// "Kestrow"
std::string ProductName();
// Four numbers, such as "7.0.0.1".
std::string ProductVersion();
// ProductName, a space and ProductVersion: what saved pages name as their maker.
std::string NameAndVersion();
// The program's home page, linked from the information block of saved pages.
std::string HomeAddress();

} // namespace ks
