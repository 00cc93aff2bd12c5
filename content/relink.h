// content/relink.h — RelinkPage: rewrites the links of one stored page or
// style sheet so that they lead to the stored copies.
//
// A link whose target is stored below the destination (full-path layout)
// becomes a relative link to it; any other link that can be made absolute
// becomes its absolute, normalised address; anything else stays as written.
// In-page anchors ("#top"), mailto links and blank values are left alone; a
// "../" link that already leads to a stored file is kept.
//
//   page /d/host/a/b/p.htm of http://host/a/b/p.htm, /d/host/a/c/q.htm stored:
//     href="http://host/a/c/q.htm#s"  ->  href="../c/q.htm#s"
//     href="/a/missing.htm"           ->  href="http://host/a/missing.htm"
//   RelinkPage("/d/", "/d/host/a/b/p.htm", "text/html", renameList,
//              "http://host/a/b/p.htm");
//
// The page is read once and written once (also when nothing changed, with
// CR LF line ends), and held in memory once whatever its size: its new text
// goes to the file as it is made. Each link target is looked for on disk
// once. The links are found by the process-wide parser rules (HTML:
// NextPageLink, "text/css": NextStyleLink; any other content type has none).
// A page that cannot be read or written throws TFileError (file_utils.h).
#pragma once

#include "content/local_naming.h"
#include "content/relink_probes.h"
#include "content/rename_list.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ks {

// What one relink pass has learnt about link targets: where an address is
// stored, and whether a local file exists, each worked out once. A pass over
// a whole site shares one, since its pages link to the same menus, pictures
// and neighbours. It must not outlive the pass, and a caller that stores a
// file during the pass starts a new one (what was missing may exist now);
// names follow changes of the rename list by themselves. One thread at a
// time: threads sharing a pass each keep their own.
//   TStoredFiles stored;
//   for (each page) RelinkPage(dest, file, type, renameList, address, stored);
class TStoredFiles {
public:
    bool Exists(const std::string& file);
    // Tells what the caller has just found: a file is there. A pass that
    // looked for its pages before it began need not look again.
    void NoteExisting(const std::string& file);
    // A stored file whose path below folder differs from file's only in
    // letter case (the queue takes such addresses for one), or empty.
    //   FoldedTwin("/d/h/Docs/Intro.htm", "/d/h/") == "/d/h/docs/intro.htm"  (when stored)
    std::string FoldedTwin(const std::string& file, const std::string& folder);
    // LocalCopyOf(address, renameList); the reference holds until the next call.
    const TLocalCopy& CopyOf(const std::string& address, const TRenameList& renameList);
    // While a log is set, every question above is noted in it with its
    // answer, also those answered from what was known already.
    void SetLog(TProbeLog* log) { m_log = log; }

private:
    std::string FindFoldedTwin(const std::string& file, const std::string& folder);

    // Beyond this many entries a table starts afresh, so a pass over a huge
    // site keeps a bounded memory.
    static constexpr std::size_t kMaxEntries = 1 << 16;

    std::unordered_map<std::string, bool> m_exists;
    // folder -> its entries' names by their letters folded (the first in
    // sorted order when several fold alike)
    std::unordered_map<std::string, std::unordered_map<std::string, std::string>> m_listings;
    std::unordered_map<std::string, TLocalCopy> m_copies;
    const TRenameList* m_copiesList = nullptr; // the list and generation m_copies were named with
    std::uint64_t m_copiesGeneration = 0;
    TProbeLog* m_log = nullptr;
};

// betweenLinks, when given, runs after every link: the caller's chance to
// keep its user interface responsive during long pages.
void RelinkPage(std::string_view destination, const std::string& pageFile, std::string_view contentType,
    const TRenameList& renameList, std::string_view pageAddress, TStoredFiles& storedFiles,
    const std::function<void()>& betweenLinks = {});
// The same for a single page.
void RelinkPage(std::string_view destination, const std::string& pageFile, std::string_view contentType,
    const TRenameList& renameList, std::string_view pageAddress, const std::function<void()>& betweenLinks = {});

// The same on a page's text in memory (as LoadTextFile reads it): the
// rewritten text, for a caller that changes the page further before writing
// it once.
std::string RelinkText(std::string text, std::string_view destination, std::string_view contentType,
    const TRenameList& renameList, std::string_view pageAddress, TStoredFiles& storedFiles,
    const std::function<void()>& betweenLinks = {});

// The same with the rewritten text handed to out piece by piece, in order,
// never whole: for a page of any size, written out as it is made.
void RelinkTextTo(std::string text, std::string_view destination, std::string_view contentType,
    const TRenameList& renameList, std::string_view pageAddress, TStoredFiles& storedFiles,
    const std::function<void(std::string_view)>& out, const std::function<void()>& betweenLinks = {});

// The text a link of a page (base address base) is rewritten to, or the link
// itself when it stays as written; the single-link rule of RelinkPage. A link
// in an attribute value is read with its character references decoded.
//   RelinkedLink("/d/", "http://host/a/b/", " ..\\c\\q.htm ", list) == "../c/q.htm"  (when stored)
std::string RelinkedLink(std::string_view destination, std::string_view base, std::string_view link,
    const TRenameList& renameList, bool inAttribute = false);

// First line of the file left at a page's own address when the page is
// stored where the address it was served from is (a redirection).
inline constexpr std::string_view kRedirectStubMark = "<!--Kestrow: served from another address-->";

// The page the server sends a browser on to, offline: what the redirection
// did online. link is the local link to the moved page.
std::string RedirectStub(const std::string& link);

} // namespace ks
