// ui/browser/browser_settings.h — what the browser keeps between runs: the
// page loading options and the connection number in browser.ini (the
// user's copy in the config folder, first taken from the data folder), the
// search history there, and the two tab options in the settings store.
//
//   TLoadingOptions options = ReadLoadingOptions(BrowserIniPath());
//   options.images = false;
//   WriteLoadingOptions(BrowserIniPath(), options);
#pragma once

#include <string>

namespace ks {

struct TLoadingOptions {
    bool stopPopups = true;
    bool popupSound = true;
    bool images = true;
    bool video = true;
    bool sounds = true;
    bool activeX = true;
    bool java = true;
    bool scripts = true;
    int connections = 2;

    bool operator==(const TLoadingOptions&) const = default;
};

struct TTabOptions {
    bool openInNewTab = false;
    bool keepCurrentTabOnTop = false;
};

// The user's browser.ini, made from the delivered one when missing.
std::string BrowserIniPath();
// The delivered address.ini and search.ini, or the user's copies when they
// have made one (in the config folder).
std::string MenuIniPath(const char* name);

TLoadingOptions ReadLoadingOptions(const std::string& file);
// All eight booleans of "Page Loading" and "Browser" / "Connections".
void WriteLoadingOptions(const std::string& file, const TLoadingOptions& options);

TTabOptions ReadTabOptions();
void WriteTabOptions(const TTabOptions& options);

} // namespace ks
