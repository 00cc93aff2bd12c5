/*
 * Maps the engine's project statuses, pass captions and export failure messages to the English
 * words kestrow-cli prints, each by a lookup in a fixed table of pairs, and explains why a start
 * address was refused. Text that no table entry matches is passed through unchanged, and a status
 * with no row gives "unknown".
 */
#include "cli/english_texts.h"

#include "content/url.h"
#include "content/url_view.h"
#include "outputs/export/help_export.h"

#include <array>
#include <string_view>

namespace ks::cli {

namespace {

struct TStatusWords {
    TProjectStatus status;
    std::string_view words;
};

constexpr std::array<TStatusWords, 8> kStatusWords { {
    { TProjectStatus::Idle, "not scheduled" },
    { TProjectStatus::Scheduled, "scheduled" },
    { TProjectStatus::Downloading, "downloading" },
    { TProjectStatus::Stopped, "stopped" },
    { TProjectStatus::Incomplete, "incomplete" },
    { TProjectStatus::DownloadComplete, "download complete" },
    { TProjectStatus::ProjectComplete, "project complete" },
    { TProjectStatus::Deleted, "deleted" },
} };

struct TCaptionWords {
    std::string_view engine; // the caption's start, as the engine words it
    std::string_view words;
};

// Matched by prefix in table order: the first entry whose engine start begins the caption wins,
// and only that start is replaced.
constexpr std::array<TCaptionWords, 3> kCaptionWords { {
    { "放弃方案: ", "Relinking to the web: " },
    { "放弃: ", "Relinking to the web: " },
    { "页面信息: ", "Page information: " },
} };

// The starts of the exports' failure messages; the rest (a path, a
// reason) follows as it is.
constexpr std::array<TCaptionWords, 6> kExportFailureWords { {
    { "找不到方案文件: ", "project file not found: " },
    { "HTML 帮助文件编译失败: ", "the HTML Help file could not be compiled: " },
    { "Zip 文件无法写入: ", "the Zip file could not be written: " },
    { "方案没有已保存的文件", "the project has no saved files" },
    { "已取消", "cancelled" },
    { kHtmlHelpCompilerMissingText,
        "no HTML Help compiler found: install chmcmd (Debian package fp-utils) or name another in the setting "
        "HtmlHelpCompiler" },
} };

// An address longer than this is shown by its start only.
constexpr std::size_t kShownAddressLength = 80;

} // namespace

std::string ProjectStatusWords(TProjectStatus status)
{
    for (const TStatusWords& entry : kStatusWords)
        if (entry.status == status)
            return std::string(entry.words);
    return "unknown";
}

std::string PassCaptionWords(const std::string& caption)
{
    for (const TCaptionWords& entry : kCaptionWords)
        if (std::string_view(caption).starts_with(entry.engine))
            return std::string(entry.words) + caption.substr(entry.engine.size());
    return caption;
}

std::string ExportFailureWords(const std::string& message)
{
    std::string words = message;
    for (const TCaptionWords& entry : kExportFailureWords) {
        // Every occurrence anywhere in the message is replaced, not only a leading one, and all
        // rows are applied in turn, so a message carrying several engine phrases comes out with
        // each of them in English.
        for (std::size_t at = words.find(entry.engine); at != std::string::npos; at = words.find(entry.engine, at))
            words.replace(at, entry.engine.size(), entry.words);
    }
    return words;
}

std::string BadAddressText(const std::string& address)
{
    const std::string withScheme = address.find("://") == std::string::npos ? "http://" + address : address;
    url_detail::UrlView view;
    // Only an address that parses yet exceeds the host, path or query capacity is called too long;
    // one that does not parse, and one that parses and fits, both get the not-a-web-address text
    // below.
    if (url_detail::ParseUrlView(withScheme, view) && !url_detail::FitsCapacities(view)) {
        // A 200-character address is shown as its first 80 characters followed by "... (200
        // characters)".
        const std::string shown = address.size() > kShownAddressLength
            ? address.substr(0, kShownAddressLength) + "... (" + std::to_string(address.size()) + " characters)"
            : address;
        return "the address is too long (a host may have " + std::to_string(kUrlHostCapacity)
            + " characters, a path and a query " + std::to_string(kUrlPathCapacity) + " each): " + shown;
    }
    return "not an http or https address: " + address;
}

} // namespace ks::cli
