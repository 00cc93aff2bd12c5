// content/relink_probes.cpp — the questions of one page's relinking, kept to be asked again.
#include "content/relink_probes.h"

#include "content/relink.h"
#include "content/rename_list.h"

#include <algorithm>
#include <tuple>

namespace ks {

// Returns the id already given to text, or gives it the next free one: ids are positions in
// m_texts, so Text(id) is a plain index and the first new text gets 0, the next 1.
std::uint32_t TProbeStrings::Id(std::string_view text)
{
    if (const auto found = m_ids.find(text); found != m_ids.end())
        return found->second;
    const auto id = static_cast<std::uint32_t>(m_texts.size());
    m_texts.emplace_back(text);
    // The map key views the copy held in the deque, not the caller's text, which may not live on;
    // appending to a std::deque never moves its held strings, so older keys stay valid.
    m_ids.emplace(m_texts.back(), id);
    return id;
}

void TProbeLog::NoteExists(const std::string& file, bool exists)
{
    // An Exists question has no folder, so key2 stays 0 and the answer is 1 or 0.
    m_probes.push_back({ TKind::Exists, m_strings->Id(file), 0, exists ? 1U : 0U });
}

void TProbeLog::NoteFoldedTwin(const std::string& file, const std::string& folder, const std::string& twin)
{
    m_probes.push_back({ TKind::FoldedTwin, m_strings->Id(file), m_strings->Id(folder), m_strings->Id(twin) });
}

void TProbeLog::NoteName(const std::string& address, const std::string& name)
{
    m_probes.push_back({ TKind::Name, m_strings->Id(address), 0, m_strings->Id(name) });
}

void TProbeLog::Close()
{
    const auto less = [](const TProbe& a, const TProbe& b) { return a.Tie() < b.Tie(); };
    const auto same = [](const TProbe& a, const TProbe& b) { return a.Tie() == b.Tie(); };
    // Sorting on all four fields puts identical questions side by side, so unique drops repeats;
    // the same question noted with two different answers keeps both.
    std::sort(m_probes.begin(), m_probes.end(), less);
    m_probes.erase(std::unique(m_probes.begin(), m_probes.end(), same), m_probes.end());
    m_probes.shrink_to_fit();
}

bool TProbeLog::StillHolds(TStoredFiles& stored, const TRenameList& renameList) const
{
    // Stops at the first answer that differs; a log with no questions always holds.
    for (const TProbe& probe : m_probes) {
        const std::string& key = m_strings->Text(probe.key);
        switch (probe.kind) {
        case TKind::Exists:
            if (stored.Exists(key) != (probe.answer == 1))
                return false;
            break;
        case TKind::FoldedTwin:
            if (stored.FoldedTwin(key, m_strings->Text(probe.key2)) != m_strings->Text(probe.answer))
                return false;
            break;
        case TKind::Name:
            // Names are asked of the rename list itself, not of stored, so they reflect the list
            // as it is now.
            if (renameList.LocalNameOf(key) != m_strings->Text(probe.answer))
                return false;
            break;
        }
    }
    return true;
}

} // namespace ks
