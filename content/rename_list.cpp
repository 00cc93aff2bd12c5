// content/rename_list.cpp — entries are whole "address<TAB>name" lines so the
// list sorts and writes exactly as the file holds them.
#include "content/rename_list.h"

#include "content/text_utils.h"

namespace ks {

namespace {

constexpr char kSeparator = '\t';

} // namespace

TRenameList::TRenameList()
{
    m_entries.SetSorted(true);
    m_entries.SetDuplicates(TDuplicates::Ignore);
}

std::string TRenameList::LocalNameOf(std::string_view address) const
{
    // The TAB sorts below every printable byte, so the entries of one address
    // start at the place where "address<TAB>" would be inserted.
    std::string key(address);
    key.push_back(kSeparator);
    int index = 0;
    m_entries.Find(key, index);
    if (index >= m_entries.Count())
        return {};
    const std::string& entry = m_entries[index];
    if (entry.size() < key.size() || !SameText(std::string_view(entry).substr(0, key.size()), key))
        return {};
    return entry.substr(key.size());
}

void TRenameList::Add(std::string_view address, std::string_view localName)
{
    std::string entry;
    entry.reserve(address.size() + 1 + localName.size());
    entry.append(address).append(1, kSeparator).append(localName);
    m_entries.Add(std::move(entry));
    ++m_generation;
}

std::string TRenameList::Address(int index) const
{
    return FieldOf(m_entries[index], kSeparator, 0);
}

std::string TRenameList::LocalName(int index) const
{
    const std::string& entry = m_entries[index];
    const std::size_t tab = entry.find(kSeparator);
    return tab == std::string::npos ? std::string() : entry.substr(tab + 1);
}

void TRenameList::SetText(std::string_view text)
{
    ++m_generation;
    m_entries.Clear();
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = FindFirstOf(text, "\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > start)
            m_entries.Add(std::string(text.substr(start, end - start)));
        start = end + 1;
    }
}

} // namespace ks
