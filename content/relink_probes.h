// content/relink_probes.h — what relinking a page asked of the disk: which
// files exist, which differ only in letter case. The relinked text follows
// from the page's own text, the rename list and these answers alone, so a
// page relinked early (while its site is still being copied) is known to be
// what relinking it now would give when the rename list is the same and
// every question still gets its old answer.
//
//   TProbeStrings strings;             // shared by the logs of many pages
//   TProbeLog log(strings);
//   TStoredFiles stored;
//   stored.SetLog(&log);
//   std::string early = RelinkText(text, dest, "text/html", list, address, stored);
//   log.Close();
//   ...                                // later, after more files were stored
//   TStoredFiles now;
//   if (log.StillHolds(now)) { /* early is what relinking text with list now gives */ }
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
    // Drops repeated questions once the page is done.
    void Close();
    // Asks every question again: true when each answer is what it was.
    bool StillHolds(TStoredFiles& stored) const;

private:
    enum class TKind : std::uint8_t { Exists, FoldedTwin };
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
