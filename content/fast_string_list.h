// content/fast_string_list.h — TFastStringList, a string list with an
// optional object per entry and ASCII case-insensitive look-up.
//
// Two addresses that differ only in letter case are the same entry: the
// engine keeps its address index in a sorted list of this class.
//
//   TFastStringList list; list.SetSorted(true);
//   list.Add("http://Host/A.htm");
//   list.IndexOf("http://host/a.HTM") == 0
//
// Not locked: whoever shares one list between threads guards it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ks {

enum class TDuplicates { Ignore, Accept, Error };

class TFastStringList {
public:
    using Object = std::intptr_t;

    bool Sorted() const { return m_sorted; }
    // Turning sorting on sorts the present entries (stable).
    void SetSorted(bool sorted);
    TDuplicates Duplicates() const { return m_duplicates; }
    void SetDuplicates(TDuplicates duplicates) { m_duplicates = duplicates; }

    int Count() const { return m_count; }
    const std::string& operator[](int index) const { return At(index).text; }
    const std::string& Strings(int index) const { return (*this)[index]; }
    // Not allowed on a sorted list (std::logic_error), as the order would break.
    void SetString(int index, std::string text);
    Object Objects(int index) const { return At(index).object; }
    void SetObject(int index, Object object) { At(index).object = object; }

    // Sorted: inserted at its place (a duplicate is ignored, accepted or
    // throws std::invalid_argument per the policy); unsorted: appended.
    // Returns the index of the entry, or -1 when an ignored duplicate.
    int Add(std::string text, Object object = 0);
    // Not allowed on a sorted list (std::logic_error).
    void Insert(int index, std::string text, Object object = 0);
    void Delete(int index);
    void Clear();

    // Binary search, letters folded. Hit: true and the first equal entry
    // (unless duplicates are accepted); miss: false and the insert position.
    bool Find(std::string_view text, int& index) const;
    // Sorted: Find; unsorted: linear scan. -1 when absent.
    int IndexOf(std::string_view text) const;

    // Entries joined, each followed by CR LF.
    std::string Text() const;
    // Replaces the entries by the lines of text (CR LF, LF or CR ends).
    void SetText(std::string_view text);

private:
    struct Item {
        std::string text;
        Object object = 0;
    };
    // The entries live in blocks of a few hundred, so that adding to a sorted
    // list of a hundred thousand addresses moves a block, not the whole list.
    // m_blockStart[b] is the list index of the first entry of block b.
    std::vector<std::vector<Item>> m_blocks;
    std::vector<int> m_blockStart;
    int m_count = 0;
    bool m_sorted = false;
    TDuplicates m_duplicates = TDuplicates::Ignore;

    struct Place {
        std::size_t block;
        std::size_t offset;
    };
    Place Locate(int index) const;
    const Item& At(int index) const;
    Item& At(int index);
    void InsertItem(int index, Item item);
    void Rebuild(std::vector<Item> items);
};

} // namespace ks
