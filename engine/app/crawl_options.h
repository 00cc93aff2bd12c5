// engine/app/crawl_options.h — TCrawlOptions, what a crawl takes from the
// user's settings, as one value: made when a run starts and made afresh
// whenever a setting changes (a change applies to the running crawl), then
// handed to the dispatcher, the parse worker and a page saver's downloads.
// The threads below the run control read this value, never the settings.
//
//   TCrawlOptions options = CrawlOptionsOf(App());
//   dispatcher.SetOptions(options);
//   setup.connection = options.connection;   // a page saver's downloads
#pragma once

#include "platform/url_download.h"

#include <cstdint>
#include <string>

namespace ks {

class TKSApp;

struct TCrawlOptions {
    // Connection workers, and the per-server limit the pool honours.
    int connections = 3;
    // The dispatcher's rest between its rounds.
    int downloadDelayMs = 500;
    // Page/media balance: 0 pages first, 10 resources first.
    int priority = 5;
    // Pages one parse turn takes (0: every page waiting) and its pacing.
    int parseBatch = 1;
    int parserSpeed = 75;
    // A running project is saved after this many seconds.
    int taskSaveSecs = 300;

    std::string userAgent; // empty: none is sent
    // The proxy (an empty server: none), time-outs, limits and trusted
    // authorities every transfer of the program uses.
    TDownloadConnection connection;
    // Seconds a transfer may go without a byte; 0 leaves it to the time-out.
    int idleTimeout = 60;
    // Decoded bytes one downloaded file may have; 0: no limit.
    std::int64_t maxFileSize = 0;
};

TCrawlOptions CrawlOptionsOf(const TKSApp& app);

// The longest a transfer waits without progress: the shorter of the
// time-out and the idle time-out, where each 0 leaves it to the other.
int WaitWithoutProgress(const TCrawlOptions& options);

} // namespace ks
