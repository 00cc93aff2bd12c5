// content/rename_list.h — TRenameList: a project's local names that differ
// from the names their addresses suggest.
//
// Each entry is an address, a TAB and the local name given to it. The list is
// kept sorted; look-up by address ignores ASCII letter case; an entry equal
// to one already held is ignored. The project stores it as "renamelist.txt"
// (Text/SetText, one entry per line), so a name once given stays the same
// across runs.
//
//   TRenameList list;
//   list.Add("http://host/list.php?id=3", "list.php¿id=3.html");
//   list.LocalNameOf("http://HOST/list.php?id=3") == "list.php¿id=3.html"
//   list.LocalNameOf("http://host/other.htm")     == ""   (not held)
//
// Not locked: the project that owns a list guards it.
#pragma once

#include "content/fast_string_list.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace ks {

class TRenameList {
public:
    TRenameList();

    // The local name held for address, or empty when none is held. With two
    // entries for one address, the first in sorted order wins.
    std::string LocalNameOf(std::string_view address) const;
    void Add(std::string_view address, std::string_view localName);

    int Count() const { return m_entries.Count(); }
    std::string Address(int index) const;
    std::string LocalName(int index) const;
    void Clear()
    {
        m_entries.Clear();
        ++m_generation;
    }
    // Changes with every Add, Clear and SetText: a name worked out earlier
    // from this list still holds while the generation is the same.
    std::uint64_t Generation() const { return m_generation; }

    // Entries as lines, each followed by CR LF: the layout of renamelist.txt.
    std::string Text() const { return m_entries.Text(); }
    // Replaces the entries by the non-empty lines of text (CR LF, LF or CR ends).
    void SetText(std::string_view text);

private:
    // "address<TAB>local name" lines, sorted, letters folded, duplicates ignored.
    TFastStringList m_entries;
    std::uint64_t m_generation = 0;
};

} // namespace ks
