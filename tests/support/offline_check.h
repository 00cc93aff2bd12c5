// tests/support/offline_check.h — browsing a stored site without a network,
// as a test sees it: every relative link of every stored page and style
// sheet must lead to a file below the site folder.
//
//   EXPECT_THAT(ks::test::BrokenOfflineLinks(siteFolder), testing::IsEmpty());
//   ks::test::AbsoluteLinksTo(siteFolder, server.Origin())   // links left online
//
// Header only; the test program links the content library (the link parser
// with the rules of parser.ini, loaded by the test).
#pragma once

#include "content/attribute_value.h"
#include "content/file_utils.h"
#include "content/link_parser.h"
#include "content/local_path_guard.h"
#include "content/page_info.h"
#include "content/text_utils.h"

#include <string>
#include <vector>

namespace ks::test {

struct TStoredLink {
    std::string file; // the page or style sheet
    std::string link; // as a browser reads it (references decoded, blanks encoded)
};

// Every link of every "*.htm*" and "*.css" file below folder, the
// page-information block left out (it names the page's own address).
inline std::vector<TStoredLink> StoredLinks(const std::string& folder)
{
    std::vector<TStoredLink> links;
    std::vector<std::string> files = FilesMatching(folder, "*.htm*", true);
    for (const std::string& sheet : FilesMatching(folder, "*.css", true))
        files.push_back(sheet);
    for (const std::string& file : files) {
        const bool styleSheet = EndsText(file, ".css");
        std::string text = LoadTextFile(file);
        RemovePageInfoBlock(text);
        TKSParser parser(std::move(text));
        for (std::string link = styleSheet ? parser.NextStyleLink() : parser.NextPageLink(); !link.empty();
             link = styleSheet ? parser.NextStyleLink() : parser.NextPageLink())
            links.push_back({ file, LinkAddress(link, parser.AttributeLink) });
    }
    return links;
}

inline bool IsRelativeLink(const std::string& link)
{
    return !link.empty() && link[0] != '#' && link.find("://") == std::string::npos
        && FindText(link, "mailto:") == std::string::npos && FindText(link, "javascript:") == std::string::npos;
}

// "file -> link" for each relative link that leads to no file below folder.
inline std::vector<std::string> BrokenOfflineLinks(const std::string& folder)
{
    std::vector<std::string> broken;
    for (const TStoredLink& stored : StoredLinks(folder)) {
        if (!IsRelativeLink(stored.link))
            continue;
        const std::string path = stored.link.substr(0, stored.link.find_first_of("?#"));
        const std::string target = LexicallyNormal(ExtractFilePath(stored.file) + PercentDecode(path));
        if (!IsInsideFolder(target, folder) || !FileExists(target))
            broken.push_back(stored.file + " -> " + stored.link);
    }
    return broken;
}

// "file -> link" for each link still leading to origin (not stored, or not
// rewritten).
inline std::vector<std::string> AbsoluteLinksTo(const std::string& folder, const std::string& origin)
{
    std::vector<std::string> online;
    for (const TStoredLink& stored : StoredLinks(folder))
        if (StartsText(stored.link, origin))
            online.push_back(stored.file + " -> " + stored.link);
    return online;
}

} // namespace ks::test
