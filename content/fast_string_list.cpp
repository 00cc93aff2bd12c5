/*
 * Keeps the entries in a vector of blocks, each a vector of Item, with m_blockStart holding each
 * block's first list index. An insert or delete therefore moves one block's entries and only
 * adjusts the start numbers of the blocks after it. Index access goes through Locate, a binary
 * search over m_blockStart. InsertItem and Delete keep m_blockStart and m_count in step, splitting
 * a block that grows past kBlockLimit and dropping one that empties. A sorted list places and
 * finds entries with a two-level binary search under CompareText.
 */
#include "content/fast_string_list.h"

#include "content/text_utils.h"

#include <algorithm>
#include <stdexcept>

namespace ks {

namespace {

// A block splits in two when it grows past this many entries.
constexpr std::size_t kBlockLimit = 512;

} // namespace

void TFastStringList::SetSorted(bool sorted)
{
    // Only the change from unsorted to sorted reorders anything; switching off keeps the present
    // order, and switching on an already sorted list costs nothing.
    if (sorted && !m_sorted) {
        std::vector<Item> items;
        items.reserve(static_cast<std::size_t>(m_count));
        for (auto& block : m_blocks)
            std::move(block.begin(), block.end(), std::back_inserter(items));
        // Stable, so entries equal with letters folded keep their earlier order: "A.htm" added
        // before "a.htm" stays first.
        std::stable_sort(
            items.begin(), items.end(), [](const Item& a, const Item& b) { return CompareText(a.text, b.text) < 0; });
        // Rebuild refills the blocks only half full, so each can take 256 more entries before it
        // splits.
        Rebuild(std::move(items));
    }
    m_sorted = sorted;
}

void TFastStringList::SetString(int index, std::string text)
{
    if (m_sorted)
        throw std::logic_error("TFastStringList: cannot change an entry of a sorted list");
    At(index).text = std::move(text);
}

int TFastStringList::Add(std::string text, Object object)
{
    if (!m_sorted) {
        // After InsertItem has raised m_count, the new entry's index is m_count - 1.
        InsertItem(m_count, Item { std::move(text), object });
        return m_count - 1;
    }
    // On a hit, Find leaves index at the first equal entry, so an accepted duplicate goes in
    // before the entries equal to it.
    int index = 0;
    if (Find(text, index)) {
        if (m_duplicates == TDuplicates::Ignore)
            return -1;
        if (m_duplicates == TDuplicates::Error)
            throw std::invalid_argument("TFastStringList: duplicate entry " + text);
    }
    InsertItem(index, Item { std::move(text), object });
    return index;
}

void TFastStringList::Insert(int index, std::string text, Object object)
{
    if (m_sorted)
        throw std::logic_error("TFastStringList: cannot insert into a sorted list");
    if (index < 0 || index > m_count)
        throw std::out_of_range("TFastStringList: index out of range");
    InsertItem(index, Item { std::move(text), object });
}

void TFastStringList::Delete(int index)
{
    if (index < 0 || index >= m_count)
        throw std::out_of_range("TFastStringList: index out of range");
    const Place place = Locate(index);
    auto& block = m_blocks[place.block];
    // Every entry after this one moves back one place, so each later block starts one index
    // earlier.
    block.erase(block.begin() + static_cast<std::ptrdiff_t>(place.offset));
    for (std::size_t b = place.block + 1; b < m_blocks.size(); ++b)
        --m_blockStart[b];
    --m_count;
    // An emptied block goes unless it is the only one, so an empty block remains only as the sole
    // block of an emptied list.
    if (block.empty() && m_blocks.size() > 1) {
        m_blocks.erase(m_blocks.begin() + static_cast<std::ptrdiff_t>(place.block));
        m_blockStart.erase(m_blockStart.begin() + static_cast<std::ptrdiff_t>(place.block));
    }
}

void TFastStringList::Clear()
{
    // Leaves the sorted flag and the duplicates policy as they were; the next InsertItem makes a
    // fresh first block.
    m_blocks.clear();
    m_blockStart.clear();
    m_count = 0;
}

bool TFastStringList::Find(std::string_view text, int& index) const
{
    // The first block whose last entry is not below text holds the lower bound.
    const auto block = std::partition_point(m_blocks.begin(), m_blocks.end(),
        [&](const std::vector<Item>& b) { return b.empty() || CompareText(b.back().text, text) < 0; });
    // Every entry is below text (or the only block is empty), so the insert position is the end of
    // the list.
    if (block == m_blocks.end()) {
        index = m_count;
        return false;
    }
    const auto item = std::partition_point(
        block->begin(), block->end(), [&](const Item& i) { return CompareText(i.text, text) < 0; });
    // Block start plus offset: with starts {0, 256}, offset 10 in block 1 gives index 266.
    index = m_blockStart[static_cast<std::size_t>(block - m_blocks.begin())] + static_cast<int>(item - block->begin());
    // The lower bound is a hit only when it compares equal with letters folded.
    return item != block->end() && CompareText(item->text, text) == 0;
}

int TFastStringList::IndexOf(std::string_view text) const
{
    if (m_sorted) {
        int index = 0;
        return Find(text, index) ? index : -1;
    }
    // Unsorted lists are scanned in list order, so the first entry equal under SameText wins.
    int index = 0;
    for (const auto& block : m_blocks) {
        for (const Item& item : block) {
            if (SameText(item.text, text))
                return index;
            ++index;
        }
    }
    return -1;
}

std::string TFastStringList::Text() const
{
    // Each entry needs its length plus 2 bytes for CR LF; an empty list gives an empty string.
    std::size_t size = 0;
    for (const auto& block : m_blocks) {
        for (const Item& item : block)
            size += item.text.size() + 2;
    }
    std::string text;
    text.reserve(size);
    for (const auto& block : m_blocks) {
        for (const Item& item : block) {
            text.append(item.text);
            text.append("\r\n");
        }
    }
    return text;
}

void TFastStringList::SetText(std::string_view text)
{
    // Each line goes through Add, so a sorted list places it and applies the duplicates policy;
    // under Error a repeated line throws with the earlier lines already added.
    Clear();
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t end = FindFirstOf(text, "\r\n", begin);
        if (end == std::string_view::npos) {
            Add(std::string(text.substr(begin)));
            return;
        }
        Add(std::string(text.substr(begin, end - begin)));
        // "a\r\nb\n" gives "a" and "b"; "a\n\nb" gives "a", "", "b"; a final line end adds no
        // empty entry.
        begin = end + 1;
        if (text[end] == '\r' && begin < text.size() && text[begin] == '\n')
            ++begin;
    }
}

TFastStringList::Place TFastStringList::Locate(int index) const
{
    // A single block needs no search; this also covers the one block of an empty list.
    if (m_blocks.size() == 1)
        return { 0, static_cast<std::size_t>(index) };
    // The last block starting at or before index holds it: with starts {0, 256, 512}, index 300
    // lands in block 1 at offset 44.
    const auto after = std::upper_bound(m_blockStart.begin(), m_blockStart.end(), index);
    const auto block = static_cast<std::size_t>(after - m_blockStart.begin()) - 1;
    return { block, static_cast<std::size_t>(index - m_blockStart[block]) };
}

const TFastStringList::Item& TFastStringList::At(int index) const
{
    if (index < 0 || index >= m_count)
        throw std::out_of_range("TFastStringList: index out of range");
    const Place place = Locate(index);
    return m_blocks[place.block][place.offset];
}

TFastStringList::Item& TFastStringList::At(int index)
{
    // Shares the const overload's range check and lookup.
    return const_cast<Item&>(static_cast<const TFastStringList&>(*this).At(index));
}

void TFastStringList::InsertItem(int index, Item item)
{
    // The first insert creates block 0, which starts at index 0.
    if (m_blocks.empty()) {
        m_blocks.emplace_back();
        m_blockStart.push_back(0);
    }
    // An append goes to the end of the last block. Locate would put an index equal to a block's
    // start at the front of that block instead.
    const Place place = (index == m_count) ? Place { m_blocks.size() - 1, m_blocks.back().size() } : Locate(index);
    auto& block = m_blocks[place.block];
    block.insert(block.begin() + static_cast<std::ptrdiff_t>(place.offset), std::move(item));
    for (std::size_t b = place.block + 1; b < m_blocks.size(); ++b)
        ++m_blockStart[b];
    ++m_count;
    // A block of 513 keeps its first 256 entries; the other 257 form a new block starting 256
    // later.
    if (block.size() > kBlockLimit) {
        const std::size_t half = block.size() / 2;
        std::vector<Item> upper(std::make_move_iterator(block.begin() + static_cast<std::ptrdiff_t>(half)),
            std::make_move_iterator(block.end()));
        // The block is cut before m_blocks.insert, because that insert may reallocate and leave
        // the block reference dangling.
        block.resize(half);
        const int upperStart = m_blockStart[place.block] + static_cast<int>(half);
        m_blocks.insert(m_blocks.begin() + static_cast<std::ptrdiff_t>(place.block) + 1, std::move(upper));
        m_blockStart.insert(m_blockStart.begin() + static_cast<std::ptrdiff_t>(place.block) + 1, upperStart);
    }
}

void TFastStringList::Rebuild(std::vector<Item> items)
{
    Clear();
    constexpr std::size_t fill = kBlockLimit / 2;
    // 600 entries give blocks starting at 0, 256 and 512, the last holding 88; no entries give no
    // blocks.
    for (std::size_t first = 0; first < items.size(); first += fill) {
        const std::size_t last = std::min(items.size(), first + fill);
        m_blockStart.push_back(static_cast<int>(first));
        m_blocks.emplace_back(std::make_move_iterator(items.begin() + static_cast<std::ptrdiff_t>(first)),
            std::make_move_iterator(items.begin() + static_cast<std::ptrdiff_t>(last)));
    }
    m_count = static_cast<int>(items.size());
}

} // namespace ks
