// The queue's lines and the file they come from and go to. The project holds
// its queue lock around every call (see download_queue.h).

#include "engine/queue/download_queue.h"

#include "engine/queue/queue_file_check.h"

#include "content/file_utils.h"
#include "content/text_utils.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace ks {

namespace {

// The lines of a file (CR LF, LF or CR ends; a final line end adds no empty
// line), read in blocks: a large project's queue file runs to tens of
// megabytes, and only its lines are kept, never a second copy of it whole.
std::vector<std::string> ReadLines(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        throw TFileError(std::string("cannot open ").append(path));
    std::vector<std::string> lines;
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (!error)
        lines.reserve(static_cast<std::size_t>(size / 64)); // a guess; grows when short
    std::vector<char> block(1 << 20);
    std::string partial; // the unfinished line at the end of a block
    bool afterCr = false; // the last block ended with CR: a LF next belongs to it
    while (const std::size_t got = std::fread(block.data(), 1, block.size(), file)) {
        const char* at = block.data();
        const char* const end = at + got;
        if (afterCr && at < end && *at == '\n')
            ++at;
        afterCr = false;
        while (at < end) {
            const char* stop = at;
            while (stop < end && *stop != '\n' && *stop != '\r')
                ++stop;
            if (stop == end) {
                partial.append(at, stop);
                break;
            }
            if (partial.empty()) {
                lines.emplace_back(at, stop);
            } else {
                partial.append(at, stop);
                lines.push_back(std::move(partial));
                partial.clear();
            }
            at = stop + 1;
            if (*stop == '\r') {
                if (at < end && *at == '\n')
                    ++at;
                else if (at == end)
                    afterCr = true;
            }
        }
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        throw TFileError(std::string("cannot read ").append(path));
    if (!partial.empty())
        lines.push_back(std::move(partial));
    return lines;
}

// Older queue files separate their fields with the byte 0xB6. A record of
// today's files holds TABs, and may hold 0xB6 inside a UTF-8 character
// ("ö" is C3 B6), so only a record without any TAB is taken as an old one.
bool IsOldSeparatorRecord(std::string_view record)
{
    return record.find(kOldSeparator) != std::string_view::npos && record.find('\t') == std::string_view::npos;
}

// Addresses are one line each whatever an item holds.
std::string AddressLine(std::string_view url)
{
    std::string line(url);
    std::erase_if(line, [](char c) { return c == '\r' || c == '\n'; });
    return line;
}

} // namespace

TDownloadQueue::TDownloadQueue(TKSTask* owner)
    : m_owner(owner)
{
}

int TDownloadQueue::Find(std::string_view address) const
{
    return m_index.Find(m_lines, address);
}

std::unique_ptr<TKSQItem> TDownloadQueue::ItemAt(int addressLine) const
{
    auto item = std::make_unique<TKSQItem>(m_owner);
    const auto line = static_cast<std::size_t>(addressLine);
    item->URL = m_lines[line];
    ParseItemRecord(
        line + 1 < m_lines.size() ? std::string_view(m_lines[line + 1]) : std::string_view(), m_separator, *item);
    return item;
}

int TDownloadQueue::Put(const TKSQItem& item, bool& added)
{
    std::string record = BuildItemRecord(item, m_separator);
    std::string address = AddressLine(item.URL);
    int line = m_index.Find(m_lines, address);
    added = line < 0;
    if (added) {
        line = static_cast<int>(m_lines.size());
        m_lines.push_back(std::move(address));
        m_lines.push_back(std::move(record));
        m_index.Add(m_lines, line);
        NoteCandidate(line);
    } else {
        StoreRecord(line, std::move(record));
    }
    m_dirty = true;
    return line;
}

void TDownloadQueue::StoreRecord(int addressLine, std::string record)
{
    const auto at = static_cast<std::size_t>(addressLine) + 1;
    if (at < m_lines.size())
        m_lines[at] = std::move(record);
    else
        m_lines.push_back(std::move(record));
    NoteCandidate(addressLine);
}

bool TDownloadQueue::ResetInFlight()
{
    bool changed = false;
    for (std::size_t line = 0; line + 1 < m_lines.size(); line += 2) {
        std::string& record = m_lines[line + 1];
        const TItemState state = RecordState(record, m_separator);
        if (IsInFlightState(state)) {
            SetFirstField(record, "0", m_separator);
            NoteCandidate(static_cast<int>(line));
            changed = true;
        }
    }
    // The reset must reach the file, or the items would stay "being
    // fetched" there and no later run would take them again.
    if (changed)
        m_dirty = true;
    return changed;
}

std::optional<std::string> TDownloadQueue::Load(const std::string& path, bool checkPairs)
{
    m_lines = ReadLines(path);
    if (m_lines.size() > 1 && IsOldSeparatorRecord(m_lines[1]))
        m_separator = kOldSeparator;
    m_index.Rebuild(m_lines);
    m_pageHint = m_mediaHint = 0;
    ForgetParseLines();
    std::optional<std::string> problem = checkPairs ? QueueFileProblem(m_lines, m_separator, m_index) : std::nullopt;
    if (problem)
        Clear();
    return problem;
}

std::string TDownloadQueue::Text() const
{
    std::size_t size = 0;
    for (const std::string& line : m_lines)
        size += line.size() + 2;
    std::string text;
    text.reserve(size);
    for (const std::string& line : m_lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

void TDownloadQueue::RebuildIndex()
{
    m_index.Rebuild(m_lines);
}

void TDownloadQueue::Clear()
{
    m_lines.clear();
    m_lines.shrink_to_fit();
    m_index.Clear();
    m_pageBatch.clear();
    m_mediaBatch.clear();
    m_parseBatch.clear();
    m_pageHint = m_mediaHint = 0;
    ForgetParseLines();
}

} // namespace ks
