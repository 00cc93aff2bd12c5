// content/relink_probes.h — what relinking a page asked: which files exist,
// which differ only in letter case, which names the rename list holds for
// addresses. The relinked text follows from the page's own text and these
// answers alone, so a page relinked early (while its site is still being
// copied) is known to be what relinking it now would give when every
// question still gets its old answer.
//
//   TProbeStrings strings;             // shared by the logs of many pages
//   TProbeLog log(strings);
//   TStoredFiles stored;
//   stored.SetLog(&log);
//   std::string early = RelinkText(text, dest, "text/html", list, address, stored);
//   log.Close();
//   ...                                // later, after more files were stored
//   TStoredFiles now;
//   if (log.StillHolds(now, list)) { /* early is what relinking text now gives */ }
//
// One thread at a time per log and per string table.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace ks {

class TRenameList;
class TStoredFiles;

// Texts kept once, however many logs name them: a site's pages ask about the
// same menus and neighbours.
class TProbeStrings {
public:
    std::uint32_t Id(std::string_view text);
    const std::string& Text(std::uint32_t id) const { return m_texts[id]; }

private:
    std::deque<std::string> m_texts; // stable addresses for the keys below
    std::unordered_map<std::string_view, std::uint32_t> m_ids;
};

class TProbeLog {
public:
    explicit TProbeLog(TProbeStrings& strings)
        : m_strings(&strings)
    {
    }

    void NoteExists(const std::string& file, bool exists);
    void NoteFoldedTwin(const std::string& file, const std::string& folder, const std::string& twin);
    // The rename list's name for address (without fragment), empty for none.
    void NoteName(const std::string& address, const std::string& name);
    // Drops repeated questions once the page is done.
    void Close();
    // Asks every question again: true when each answer is what it was.
    bool StillHolds(TStoredFiles& stored, const TRenameList& renameList) const;

private:
    enum class TKind : std::uint8_t { Exists, FoldedTwin, Name };
    struct TProbe {
        TKind kind;
        std::uint32_t key;
        std::uint32_t key2; // FoldedTwin's folder
        std::uint32_t answer; // Exists: 0 or 1; else a string's id
        auto Tie() const { return std::tie(kind, key, key2, answer); }
    };
    TProbeStrings* m_strings;
    std::vector<TProbe> m_probes;
};

} // namespace ks
