/*
 * Fixed program name, version and home page; the version is the KESTROW_VERSION macro's value.
 */
#include "engine/core/version.h"

namespace ks {

std::string ProductName()
{
    return "Kestrow";
}

std::string ProductVersion()
{
    return KESTROW_VERSION;
}

std::string NameAndVersion()
{
    return ProductName() + " " + ProductVersion();
}

std::string HomeAddress()
{
    return "https://kestrow.org/";
}

} // namespace ks
