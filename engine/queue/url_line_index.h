// engine/queue/url_line_index.h — TUrlLineIndex: the project's address index, a
// hash from an address (ASCII letters folded) to the index of its address
// line in the queue's list of lines.
//
// The queue keeps its items as pairs of lines (address, record); the index
// knows only line numbers and reads the addresses from the list it is given,
// so it holds no second copy of them. Two addresses that differ only in
// letter case are one entry; when the list holds an address twice, the first
// line wins (as a scan from the top would find it).
//
//   std::vector<std::string> lines {"http://h/A.htm", "0\t...", "http://h/b.htm", "5\t..."};
//   TUrlLineIndex index;  index.Rebuild(lines);
//   index.Find(lines, "http://H/a.HTM") == 0
//   index.Find(lines, "http://h/c.htm") == -1
//
// Not locked: the project's queue lock guards it with the list.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ks {

class TUrlLineIndex {
public:
    void Clear();
    // Indexes every even line (0, 2, 4, ...) of lines.
    void Rebuild(const std::vector<std::string>& lines);
    // Indexes the address at lines[line] unless its address is already held.
    void Add(const std::vector<std::string>& lines, int line);
    // The address line of address, or -1.
    int Find(const std::vector<std::string>& lines, std::string_view address) const;
    int Count() const { return m_count; }

private:
    struct Slot {
        std::uint32_t hash = 0;
        std::int32_t line = -1; // -1: empty
    };
    void Grow();
    void Place(std::uint32_t hash, int line);

    std::vector<Slot> m_slots; // open addressing, linear probing, size a power of two
    int m_count = 0;
};

// Hash of text with ASCII letters folded.
std::uint32_t FoldedHash(std::string_view text);

} // namespace ks
