/*
 * Tests the string list that keeps an integer object with each entry and matches entries ignoring
 * letter case. Kept sorted, it places each Add by binary search under a chosen duplicate policy,
 * and a miss reports the insert position. Unsorted, it scans in order. A seeded random run checks
 * a large sorted list against a vector kept in step by hand.
 */
#include "content/fast_string_list.h"
#include "content/text_utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace ks {
namespace {

// Copies the entries in index order, so a whole list can be compared in one expectation.
std::vector<std::string> Entries(const TFastStringList& list)
{
    std::vector<std::string> entries;
    for (int i = 0; i < list.Count(); ++i)
        entries.push_back(list[i]);
    return entries;
}

// Returns an empty list that sorts on Add and applies the given policy to case-insensitive
// matches.
TFastStringList SortedList(TDuplicates duplicates)
{
    TFastStringList list;
    list.SetSorted(true);
    list.SetDuplicates(duplicates);
    return list;
}

TEST(TFastStringList, SortedFindsAddressInAnotherLetterCase)
{
    TFastStringList list = SortedList(TDuplicates::Ignore);
    list.Add("http://Host/B.htm");
    list.Add("http://Host/A.htm", 7);
    int index = -1;
    EXPECT_TRUE(list.Find("HTTP://host/a.HTM", index));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(list.Objects(index), 7);
    EXPECT_EQ(list.IndexOf("http://host/b.htm"), 1);
    EXPECT_EQ(list.IndexOf("http://host/c.htm"), -1);
}

// An unsorted look-up returns the first match in insertion order: ALPHA finds Alpha at 1, not
// alpha at 2.
TEST(TFastStringList, UnsortedFindsByLinearScanInAnotherLetterCase)
{
    TFastStringList list;
    list.Add("zeta");
    list.Add("Alpha");
    list.Add("alpha");
    EXPECT_EQ(list.IndexOf("ALPHA"), 1);
    EXPECT_EQ(list.IndexOf("Zeta"), 0);
    EXPECT_EQ(list.IndexOf("beta"), -1);
    EXPECT_EQ(Entries(list), (std::vector<std::string> { "zeta", "Alpha", "alpha" }));
}

// With b, d and f stored, a miss returns false and sets index to where the probe would go. C goes
// to 1, between b and d, and G goes to 3, the end.
TEST(TFastStringList, MissGivesInsertPosition)
{
    TFastStringList list = SortedList(TDuplicates::Ignore);
    for (const char* s : { "b", "d", "f" })
        list.Add(s);
    struct Case {
        const char* probe;
        int index;
    } const cases[] = { { "a", 0 }, { "C", 1 }, { "e", 2 }, { "G", 3 } };
    for (const auto& c : cases) {
        int index = -1;
        EXPECT_FALSE(list.Find(c.probe, index)) << c.probe;
        EXPECT_EQ(index, c.index) << c.probe;
    }
}

// Ignore returns -1 and keeps the first spelling. Error throws and leaves the count unchanged.
// Accept keeps every copy, and Find lands on the first of the equal run.
TEST(TFastStringList, DuplicatePolicies)
{
    TFastStringList ignore = SortedList(TDuplicates::Ignore);
    EXPECT_EQ(ignore.Add("Page"), 0);
    EXPECT_EQ(ignore.Add("PAGE"), -1);
    EXPECT_EQ(Entries(ignore), (std::vector<std::string> { "Page" }));

    TFastStringList error = SortedList(TDuplicates::Error);
    error.Add("Page");
    EXPECT_THROW(error.Add("page"), std::invalid_argument);
    EXPECT_EQ(error.Count(), 1);

    TFastStringList accept = SortedList(TDuplicates::Accept);
    accept.Add("a");
    accept.Add("x");
    accept.Add("X");
    accept.Add("x");
    accept.Add("z");
    EXPECT_EQ(accept.Count(), 5);
    int index = -1;
    EXPECT_TRUE(accept.Find("x", index));
    EXPECT_EQ(index, 1) << "the first of the equal entries";
}

// Turning sorting on reorders the entries stably, so b stays ahead of B. From then on, Insert and
// SetString at a position throw logic_error.
TEST(TFastStringList, SortingOnKeepsEqualEntriesInTheirOrder)
{
    TFastStringList list;
    for (const char* s : { "b", "B", "a", "b2", "A" })
        list.Add(s);
    list.SetSorted(true);
    EXPECT_EQ(Entries(list), (std::vector<std::string> { "a", "A", "b", "B", "b2" }));
    EXPECT_THROW(list.Insert(0, "x"), std::logic_error);
    EXPECT_THROW(list.SetString(0, "x"), std::logic_error);
}

// Letters compare without case, so Z (90) sorts before _ (95). Other bytes compare by code, which
// puts one above 127 last.
TEST(TFastStringList, OrderFoldsLettersOnlyAndComparesOtherBytesByCode)
{
    TFastStringList list = SortedList(TDuplicates::Accept);
    for (const char* s : { "b", "_", "A", "\xC3\xA4", "1", "Z" })
        list.Add(s);
    EXPECT_EQ(Entries(list), (std::vector<std::string> { "1", "A", "b", "Z", "_", "\xC3\xA4" }));
}

// SetText takes CR LF, LF or a lone CR as a line end, and the Ignore policy drops the second C.
// Text writes CR LF after every entry. In an unsorted list an empty line is kept as an empty
// entry.
TEST(TFastStringList, TextAndSetText)
{
    TFastStringList list = SortedList(TDuplicates::Ignore);
    list.SetText("c\r\nA\nb\rC\r\n");
    EXPECT_EQ(Entries(list), (std::vector<std::string> { "A", "b", "c" }));
    EXPECT_EQ(list.Text(), "A\r\nb\r\nc\r\n");

    TFastStringList plain;
    plain.SetText("x\n\ny");
    EXPECT_EQ(Entries(plain), (std::vector<std::string> { "x", "", "y" }));
    plain.SetText("");
    EXPECT_EQ(plain.Count(), 0);
    EXPECT_EQ(plain.Text(), "");
}

// Delete and operator[] need an existing index. Insert at 3 on a two-entry list throws
// out_of_range.
TEST(TFastStringList, UnsortedEditing)
{
    TFastStringList list;
    list.Add("a");
    list.Add("c");
    list.Insert(1, "b", 2);
    list.SetString(0, "A");
    list.SetObject(2, 3);
    EXPECT_EQ(Entries(list), (std::vector<std::string> { "A", "b", "c" }));
    EXPECT_EQ(list.Objects(1), 2);
    EXPECT_EQ(list.Objects(2), 3);
    list.Delete(0);
    EXPECT_EQ(Entries(list), (std::vector<std::string> { "b", "c" }));
    EXPECT_THROW(list.Delete(5), std::out_of_range);
    EXPECT_THROW(list.Insert(3, "x"), std::out_of_range);
    EXPECT_THROW((void)list[2], std::out_of_range);
}

// Thousands of entries spread over many storage blocks behave exactly like
// one sorted array: every index, every look-up, every deletion.
TEST(TFastStringList, LargeListMatchesAPlainSortedArray)
{
    // Addresses come from 4000 page names, about half with the host's first letter (index 7)
    // uppercased, so many Adds meet an entry in the other case. The model mirrors each accepted
    // Add at the returned index and each random Delete.
    std::mt19937 random(7);
    TFastStringList list = SortedList(TDuplicates::Ignore);
    std::vector<std::string> model;
    for (int i = 0; i < 5000; ++i) {
        std::string address = "http://host/p" + std::to_string(random() % 4000) + ".htm";
        if (random() % 2)
            address[7] = 'H';
        const bool known = std::any_of(model.begin(), model.end(), [&](const std::string& m) {
            return m.size() == address.size() && std::equal(m.begin(), m.end(), address.begin(), [](char a, char b) {
                return std::toupper(a) == std::toupper(b);
            });
        });
        const int added = list.Add(address, i);
        EXPECT_EQ(added == -1, known);
        if (!known)
            model.insert(model.begin() + added, address);
        if (i % 3 == 0 && list.Count() > 0) {
            const int victim = static_cast<int>(random() % static_cast<unsigned>(list.Count()));
            list.Delete(victim);
            model.erase(model.begin() + victim);
        }
    }
    ASSERT_EQ(Entries(list), model);
    ASSERT_TRUE(std::is_sorted(
        model.begin(), model.end(), [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; }));
    // Each entry is looked up with the case of its host letter flipped and must be found at its
    // own index.
    for (int i = 0; i < list.Count(); ++i) {
        std::string probe = list[i];
        probe[7] = (probe[7] == 'h') ? 'H' : 'h';
        ASSERT_EQ(list.IndexOf(probe), i);
    }
}

} // namespace
} // namespace ks
