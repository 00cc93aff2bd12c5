// The settings a crawl reads, gathered in one place.

#include "engine/app/crawl_options.h"

#include "content/text_utils.h"
#include "engine/app/app_context.h"

#include <algorithm>

namespace ks {

namespace {

// The proxy fields are filled only when the proxy is switched on and has an address, so a ticked
// proxy with an empty server sends nothing through a proxy.
TDownloadConnection ConnectionOf(const TKSApp& app)
{
    TDownloadConnection connection;
    if (app.UseProxy() && !app.ProxyAddress().empty()) {
        connection.proxyServer = app.ProxyAddress();
        // A port that does not read as a number gives kDefaultProxyPort rather than 0.
        connection.proxyPort = StrToIntDef(app.ProxyPort(), kDefaultProxyPort);
        connection.proxyUser = app.ProxyUsername();
        connection.proxyPassword = app.ProxyPassword();
    }
    connection.timeout = app.Timeout();
    connection.connectTimeout = app.ConnectTimeout();
    connection.lowSpeedLimit = app.LowSpeedLimit();
    connection.transferTimeLimit = app.TransferTimeLimit();
    connection.caFile = app.CaFile();
    return connection;
}

} // namespace

TCrawlOptions CrawlOptionsOf(const TKSApp& app)
{
    TCrawlOptions options;
    options.connections = app.Connections();
    options.downloadDelayMs = app.DownloadDelayMS();
    options.priority = app.Priority();
    options.parseBatch = app.ParseBatch();
    options.parserSpeed = app.ParserSpeed();
    options.taskSaveSecs = app.TaskSaveSecs();
    options.userAgent = app.UserAgent();
    options.connection = ConnectionOf(app);
    options.idleTimeout = app.IdleTimeout();
    options.maxFileSize = app.MaxFileSize();
    return options;
}

int WaitWithoutProgress(const TCrawlOptions& options)
{
    const int timeout = options.connection.timeout;
    const int idle = options.idleTimeout;
    // When either is 0 or less, the larger is taken, so the other one decides: time-out 0 and idle
    // 60 gives 60, and both 0 gives 0.
    if (timeout <= 0 || idle <= 0)
        return std::max(timeout, idle);
    // Both set: time-out 30 and idle 60 gives 30.
    return std::min(timeout, idle);
}

} // namespace ks
