// engine/app/user_settings.h — every user setting of the "Settings" group,
// each declared once: stored name, type, default and range. The application
// context owns one TUserSettings, reloads it at start and hands it out:
//
//   App().Settings().taskSaveSecs.Set(60);             // kept and written at once
//   App().Settings().downloadDelayMS.SetForThisProcess(0); // this run only
//   App().Settings().parserSpeed.Value()
//
// Adding a setting is one line here (and its control where the user sees it).
// Settings whose change has further effects are set through the context's
// own setters (the proxy password, the sites folder, the priority).
#pragma once

#include "engine/app/cached_setting.h"

#include <cstdint>
#include <string>

namespace ks {

struct TUserSettings {
    TUserSettings() = default;
    TUserSettings(const TUserSettings&) = delete;
    TUserSettings& operator=(const TUserSettings&) = delete;

    // Declared first: every setting below enters it as it is made.
    TSettingList list;

    TCachedSetting<bool> showSummaryOnCompletion { list, "Show Summary On Completion", true };
    TCachedSetting<bool> beepOnCompletion { list, "Beep On Completion", true };
    // Also the per-server connection limit the connection pool honours.
    TCachedSetting<int> connections { list, "Connections", 3, { 1, 100 } };
    TCachedSetting<int> timeout { list, "Timeout", 300, { 0, 24 * 3600 } };
    // Seconds a connection may take to be made; 0 leaves it to timeout.
    TCachedSetting<int> connectTimeout { list, "Connect Timeout", 30, { 0, 24 * 3600 } };
    // Seconds a transfer may go without a byte; 0 leaves it to timeout,
    // which stays the longest wait a transfer is ever given.
    TCachedSetting<int> idleTimeout { list, "Idle Timeout", 60, { 0, 24 * 3600 } };
    // Bytes a second a transfer must keep up: one slower for the idle
    // time-out is ended with that reason (a server dripping its body would
    // otherwise hold a connection for ever). 0: only a transfer with no byte.
    TCachedSetting<int> lowSpeedLimit { list, "Low Speed Limit", 1000, { 0, 100 * 1000 * 1000 } };
    // Seconds one transfer may take in all; 0 sets no limit. The default,
    // an hour, is a gigabyte file (the default size limit) at 300 KB a second.
    TCachedSetting<int> transferTimeLimit { list, "Transfer Time Limit", 3600, { 0, 7 * 24 * 3600 } };
    // A PEM file of further trusted certificate authorities; empty: none.
    TCachedSetting<std::string> caFile { list, "CA File", {} };
    // Decoded bytes one downloaded file may have; 0 sets no limit.
    TCachedSetting<std::int64_t> maxFileSize { list, "Max File Size", std::int64_t { 1 } << 30, { 0, INT64_MAX } };
    // Page/media balance of the dispatcher: 0 pages first, 10 media first.
    TCachedSetting<int> priority { list, "Priority", 5, { 0, 10 } };
    TCachedSetting<bool> useProxy { list, "Use Proxy", false };
    TCachedSetting<std::string> proxyAddress { list, "Proxy Address", {} };
    TCachedSetting<std::string> proxyPort { list, "Proxy Port", {} };
    TCachedSetting<std::string> proxyUsername { list, "Proxy Username", {} };
    // Empty: the desktop program follows the system's language.
    TCachedSetting<std::string> language { list, "Language", {} };
    TCachedSetting<int> maxItemsToDisplay { list, "Max Items To Display", 500, { 0, 1000 * 1000 } };
    TCachedSetting<int> taskSaveSecs { list, "TaskSaveSecs", 300, { 0, 24 * 3600 } };
    TCachedSetting<int> parserSpeed { list, "ParserSpeed", 75, { 0, 100 } };
    TCachedSetting<int> downloadDelayMS { list, "DownloadDelayMS", 500, { 0, 3600 * 1000 } };
    TCachedSetting<bool> insertPageInfo { list, "InsertPageInfo", true };
    // Pages one turn of the parse worker parses; 0: every page waiting.
    TCachedSetting<int> parseBatch { list, "ParseBatch", 1, { 0, 1000 * 1000 } };
    // The stored word: "" a browser's agent, "Kestrow" the program's own,
    // "Anonymous" none, anything else itself (ResolveUserAgent).
    TCachedSetting<std::string> userAgent { list, "User Agent", {} };
    TCachedSetting<bool> startMyKestrow { list, "Start MyKestrow", true };
    // The HTML Help compiler the export runs: a program on the PATH, or a path.
    TCachedSetting<std::string> htmlHelpCompiler { list, "HtmlHelpCompiler", "chmcmd" };
    // Empty until the first start stores the documents folder's default.
    TCachedSetting<std::string> myWebsitesFolder { list, "MyWebsitesFolder", {} };
    TCachedSetting<std::string> lastCategory { list, "Last Category", "General" };
    TCachedSetting<std::string> lastTask { list, "Last Task", "General" };
};

} // namespace ks
