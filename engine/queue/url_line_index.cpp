/*
 * Maps addresses, with ASCII letters folded, to the line numbers of their address lines through an
 * open-addressing table with linear probing. Each slot holds only a hash and a line number, so
 * every call must be given the list the lines came from. Rebuild sizes the table and adds each
 * even line. Add grows the table before it would pass half full and keeps the first line of a
 * repeated address. Find probes from the same slot until it reaches an empty one, comparing hashes
 * before texts.
 */
#include "engine/queue/url_line_index.h"

#include "content/text_utils.h"

namespace ks {

namespace {

inline unsigned char Folded(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    // Only ASCII A to Z are folded; every other byte, including non-ASCII bytes, passes unchanged.
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte + ('a' - 'A')) : byte;
}

} // namespace

std::uint32_t FoldedHash(std::string_view text)
{
    // FNV-1a over the folded bytes, then a final mix so that the low bits
    // used as the slot number depend on every byte.
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        hash ^= Folded(c);
        hash *= 1099511628211ull;
    }
    hash ^= hash >> 29;
    hash *= 0xbf58476d1ce4e5b9ull;
    hash ^= hash >> 32;
    // Only the low 32 bits are kept; slots store them so most mismatches are rejected without a
    // text comparison.
    return static_cast<std::uint32_t>(hash);
}

void TUrlLineIndex::Clear()
{
    m_slots.clear();
    m_count = 0;
}

void TUrlLineIndex::Rebuild(const std::vector<std::string>& lines)
{
    Clear();
    std::size_t capacity = 16;
    // For example, 100 lines (50 items) need at least 116 slots, which gives 128.
    while (capacity < lines.size() + 16) // pairs of lines: load stays at or below one half
        capacity *= 2;
    m_slots.assign(capacity, Slot {});
    for (std::size_t line = 0; line < lines.size(); line += 2)
        Add(lines, static_cast<int>(line));
}

void TUrlLineIndex::Place(std::uint32_t hash, int line)
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t at = hash & mask;
    // Ends because the table is kept at most half full, so an empty slot always exists.
    while (m_slots[at].line >= 0)
        at = (at + 1) & mask;
    m_slots[at] = Slot { hash, line };
}

void TUrlLineIndex::Grow()
{
    std::vector<Slot> old;
    old.swap(m_slots);
    // Doubling keeps the size a power of two, which the mask arithmetic requires.
    m_slots.assign(old.empty() ? 16 : old.size() * 2, Slot {});
    for (const Slot& slot : old)
        if (slot.line >= 0)
            Place(slot.hash, slot.line);
}

void TUrlLineIndex::Add(const std::vector<std::string>& lines, int line)
{
    // Checked before inserting: with 16 slots and 8 entries, the ninth Add grows the table to 32.
    if (static_cast<std::size_t>(m_count + 1) * 2 > m_slots.size())
        Grow();
    const std::string& address = lines[static_cast<std::size_t>(line)];
    const std::uint32_t hash = FoldedHash(address);
    const std::size_t mask = m_slots.size() - 1;
    std::size_t at = hash & mask;
    for (; m_slots[at].line >= 0; at = (at + 1) & mask) {
        const Slot& slot = m_slots[at];
        if (slot.hash == hash && SameText(lines[static_cast<std::size_t>(slot.line)], address))
            return; // held already: the first line stays
    }
    m_slots[at] = Slot { hash, line };
    ++m_count;
}

int TUrlLineIndex::Find(const std::vector<std::string>& lines, std::string_view address) const
{
    if (m_slots.empty())
        return -1;
    const std::uint32_t hash = FoldedHash(address);
    const std::size_t mask = m_slots.size() - 1;
    // Has no other exit than a match or an empty slot, and an empty slot is guaranteed by the load
    // rule.
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& slot = m_slots[at];
        if (slot.line < 0)
            return -1;
        // A stored line beyond the list given is passed over rather than read.
        if (slot.hash == hash && static_cast<std::size_t>(slot.line) < lines.size()
            && SameText(lines[static_cast<std::size_t>(slot.line)], address))
            return slot.line;
    }
}

} // namespace ks
