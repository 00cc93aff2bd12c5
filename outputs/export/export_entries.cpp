/*
 * Collects the files an export packs by a breadth-first walk. ExportEntries adds the start files
 * to a TEntryList, which admits each relative path once, only when it is not excluded, not under
 * the reports folder and really inside the folder, and queues the pages and style sheets among
 * them. AddLinkedFiles then reads each queued file, resolves its links against that file's own
 * folder and adds what they lead to, which may queue more. The result keeps the order in which
 * files were first admitted.
 */
#include "outputs/export/export_entries.h"

#include "content/file_utils.h"
#include "content/link_parser.h"
#include "content/local_path_guard.h"
#include "content/text_utils.h"
#include "engine/core/engine_observer.h"
#include "engine/core/main_thread.h"
#include "engine/project/project.h"
#include "outputs/export/export_files.h"

#include <deque>
#include <filesystem>
#include <unordered_set>

namespace ks {

namespace {

namespace fs = std::filesystem;

bool IsPageOrStyleSheet(const std::string& path)
{
    // The prefix test takes both ".htm" and ".html".
    const std::string ext = LowerCase(ExtractFileExt(path));
    return ext.starts_with(".htm") || ext == ".shtml" || ext == ".css";
}

// The file a relative link of a stored file leads to, relative to the
// folder; empty for links that lead elsewhere (an address, a fragment, a
// path from the root).
std::string LinkedFile(const std::string& fromRelative, std::string link)
{
    // Backslashes become slashes first, so "sub\a.htm" splits into folders like "sub/a.htm".
    link = Trim(ReplaceCharBy(link, '\\', "/"));
    if (link.empty() || link[0] == '#' || link[0] == '/')
        return {};
    const std::size_t colon = link.find(':');
    // A colon before the first slash marks a scheme; in "a/b:c.htm" the colon follows the slash,
    // so it is a path, while with no slash at all find returns npos and any colon counts.
    if (colon != std::string::npos && colon < link.find('/'))
        return {}; // a scheme: http:, mailto:, javascript: ...
    // Query and fragment are cut before decoding, so an encoded "%3F" stays part of the file name.
    const std::string path = PercentDecode(link.substr(0, link.find_first_of("?#")));
    if (path.empty())
        return {};
    // Joined to the linking file's folder and normalised: "../b.htm" from "host/sub/a.htm" gives
    // "host/b.htm"; a link climbing past the folder keeps a leading "../", which Admissible
    // rejects.
    return LexicallyNormal(ExtractFilePath(fromRelative) + path);
}

class TEntryList {
public:
    TEntryList(const std::string& folder, const std::vector<std::string>& excluded)
        : m_folder(folder)
        , m_excluded(excluded.begin(), excluded.end())
    {
        std::error_code error;
        // Resolved once so Admissible can compare each file's real path against it; the trailing
        // "/" keeps "/sites/site2/x" from matching "/sites/site".
        m_realFolder = fs::weakly_canonical(fs::path(ExcludeTrailingSlash(folder)), error).generic_string() + "/";
    }

    void Add(const std::string& relative)
    {
        // m_listed also ends cycles: two pages linking to each other are each scanned once.
        if (relative.empty() || m_listed.contains(relative) || !Admissible(relative))
            return;
        m_listed.insert(relative);
        m_entries.push_back(relative);
        if (IsPageOrStyleSheet(relative))
            m_toScan.push_back(relative);
    }

    // Follows the links of every page and style sheet listed, and of those
    // they bring in.
    void AddLinkedFiles()
    {
        while (!m_toScan.empty()) {
            // Add appends newly found pages to this same deque, so the loop goes on until no file
            // brings in a new page or style sheet.
            const std::string relative = std::move(m_toScan.front());
            m_toScan.pop_front();
            std::string text;
            try {
                text = LoadRawFile(m_folder + relative);
            } catch (const TFileError& error) {
                PostLog(TLogLevel::Warning, std::string("Export cannot follow the links of a page: ") + error.what(),
                    m_folder + relative);
                // A page that cannot be read stays among the entries; only its links are lost.
                continue;
            }
            const bool styleSheet = EndsText(relative, ".css");
            TKSParser parser(std::move(text));
            for (std::string link = styleSheet ? parser.NextStyleLink() : parser.NextPageLink(); !link.empty();
                 link = styleSheet ? parser.NextStyleLink() : parser.NextPageLink())
                Add(LinkedFile(relative, link));
            ProcessPendingEvents();
        }
    }

    std::vector<std::string> Take() { return std::move(m_entries); }

private:
    bool Admissible(const std::string& relative) const
    {
        // Textual checks come first and need no file access; excluded names match only as exact
        // relative paths.
        if (m_excluded.contains(relative) || relative.starts_with(kReportFolderName) || relative.starts_with("../"))
            return false;
        const std::string file = m_folder + relative;
        if (!IsInsideFolder(file, m_folder) || !FileExists(file))
            return false;
        // A symbolic link inside the folder may point anywhere.
        std::error_code error;
        // weakly_canonical resolves symbolic links, so a link inside the folder that points
        // elsewhere fails the prefix test below.
        const fs::path real = fs::weakly_canonical(fs::path(file), error);
        if (error)
            return false;
        return real.generic_string().starts_with(m_realFolder);
    }

    std::string m_folder;
    std::string m_realFolder; // the folder with every symbolic link resolved, "/" at the end
    std::unordered_set<std::string> m_excluded;
    std::unordered_set<std::string> m_listed;
    std::vector<std::string> m_entries;
    std::deque<std::string> m_toScan;
};

} // namespace

std::vector<std::string> ExportEntries(
    const std::string& folder, const std::vector<std::string>& start, const std::vector<std::string>& excluded)
{
    TEntryList list(ExportFolder(folder), excluded);
    for (const std::string& relative : start)
        list.Add(relative);
    list.AddLinkedFiles();
    return list.Take();
}

std::vector<std::string> ExportOwnFiles(const std::string& projectName)
{
    // For "site" these are site.hhp, site.hhc, site.hhk and site.chm, plus the help error log and
    // the legal notice.
    return { projectName + ".hhp", projectName + ".hhc", projectName + ".hhk", projectName + ".chm",
        std::string(kHtmlHelpErrorLogName), std::string(kLegalNoticeFileName) };
}

} // namespace ks
