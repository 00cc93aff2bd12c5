#include "engine/project/project_keys.h"

#include "content/text_utils.h"
#include "content/url.h"
#include "content/visible_excerpt.h"
#include "engine/project/project.h"
#include "engine/project/project_check.h"

#include <algorithm>
#include <atomic>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <variant>

namespace ks {

namespace {

constexpr std::string_view kDefaultDirToken = "<DEFAULTDIR>";

enum class TKeyKind {
    Text, // as is
    Path, // "\\" read and written as "/", "<DEFAULTDIR>" read as the sites folder
    Password, // written as the file keeps it (see WriteProjectKeys)
    Bool, // 0 / 1
    RareBool, // as Bool, written only when not its default (files stay as they were)
    Int,
    Stored, // a typed value kept as its number (project_state.h)
    Count, // 64 bits; old files hold the low 32 bits signed (see ReadCount)
    Date, // "MM/dd/yyyy hh:mm:ss", empty for none; "-" also read as "/"
    StrictDate, // as Date, but only "/" read
};

using TField = std::variant<std::string TKSTask::*, bool TKSTask::*, int TKSTask::*, std::atomic<int> TKSTask::*,
    std::atomic<std::int64_t> TKSTask::*, TDateTime TKSTask::*, std::atomic<TProjectStatus> TKSTask::*,
    TRunMethod TKSTask::*, TStartPageType TKSTask::*>;

struct TProjectKey {
    std::string_view name;
    TField field;
    TKeyKind kind;
    std::int64_t fallback = 0; // bools and numbers; text and dates default to empty
    std::int64_t highest = 0; // Stored: the largest number the file may hold
};

// In the order they are written.
const TProjectKey kProjectKeys[] = {
    { "Version", &TKSTask::Version, TKeyKind::Text },
    { "PageSaver Project", &TKSTask::IsPageSaverProject, TKeyKind::Bool, false },
    { "URL", &TKSTask::URL, TKeyKind::Text },
    { "Start Page Title", &TKSTask::StartPageTitle, TKeyKind::Text },
    { "Server", &TKSTask::Server, TKeyKind::Text },
    { "Can Update", &TKSTask::CanUpdate, TKeyKind::Bool, false },
    { "User Name", &TKSTask::UserName, TKeyKind::Text },
    { "Password", &TKSTask::Password, TKeyKind::Password },
    { "Description", &TKSTask::Description, TKeyKind::Text },
    { "Keywords", &TKSTask::Keywords, TKeyKind::Text },
    { "Destination", &TKSTask::Destination, TKeyKind::Path },
    { "Save Full Path", &TKSTask::SaveFullPath, TKeyKind::Bool, true },
    { "Status", &TKSTask::Status, TKeyKind::Stored, 0, 8 },
    { "Schedule", &TKSTask::Schedule, TKeyKind::Text },
    { "Run Method", &TKSTask::RunMethod, TKeyKind::Stored, 0, 3 },
    { "Start Page Type", &TKSTask::StartPageType, TKeyKind::Stored, 0, 3 },
    { "Selected Start Page", &TKSTask::SelectedStartPage, TKeyKind::Text },
    { "Create Autorun", &TKSTask::CreateAutorun, TKeyKind::Bool, true },
    { "Verify Certificates", &TKSTask::VerifyCertificates, TKeyKind::RareBool, true },
    { "Render Pages", &TKSTask::RenderPages, TKeyKind::RareBool, false },
    { "Total Bytes", &TKSTask::TotalBytes, TKeyKind::Count, 0 },
    { "Total Pages", &TKSTask::TotalPages, TKeyKind::Int, 0 },
    { "Total Resources", &TKSTask::TotalResources, TKeyKind::Int, 0 },
    { "Pages Saved", &TKSTask::PagesSaved, TKeyKind::Int, 0 },
    { "Resources Saved", &TKSTask::ResourcesSaved, TKeyKind::Int, 0 },
    { "Page Errors", &TKSTask::PageErrors, TKeyKind::Int, 0 },
    { "Resource Errors", &TKSTask::ResourceErrors, TKeyKind::Int, 0 },
    { "Elapsed Time", &TKSTask::ElapsedTime, TKeyKind::Date },
    { "Last Run", &TKSTask::LastRun, TKeyKind::Date },
    { "Next Run", &TKSTask::NextRun, TKeyKind::StrictDate },
};

// The value type a field holds: T for T and for std::atomic<T>.
template <class T> struct TValueOf {
    using type = T;
};
template <class T> struct TValueOf<std::atomic<T>> {
    using type = T;
};
template <class Member> using TValueOfField = typename TValueOf<std::remove_cvref_t<Member>>::type;

[[noreturn]] void WrongKind(const TProjectKey& key)
{
    throw std::logic_error("project key \"" + std::string(key.name) + "\" does not match its field");
}

// The field's value exactly as Value (no conversions: a string never takes a
// number as a character).
template <class Value> void Assign(TKSTask& task, const TProjectKey& key, Value value)
{
    std::visit(
        [&](auto member) {
            if constexpr (std::same_as<TValueOfField<decltype(task.*member)>, Value>)
                task.*member = std::move(value);
            else
                WrongKind(key);
        },
        key.field);
}

template <class Value> Value ValueOf(const TKSTask& task, const TProjectKey& key)
{
    return std::visit(
        [&](auto member) -> Value {
            if constexpr (std::same_as<TValueOfField<decltype(task.*member)>, Value>)
                return task.*member;
            else
                WrongKind(key);
        },
        key.field);
}

// A typed value from its stored number, and back: every number is kept,
// also one no enumerator names.
void AssignStored(TKSTask& task, const TProjectKey& key, std::int64_t number)
{
    std::visit(
        [&](auto member) {
            using Value = TValueOfField<decltype(task.*member)>;
            if constexpr (std::is_enum_v<Value>)
                task.*member = static_cast<Value>(number);
            else
                WrongKind(key);
        },
        key.field);
}

std::int64_t StoredValueOf(const TKSTask& task, const TProjectKey& key)
{
    return std::visit(
        [&](auto member) -> std::int64_t {
            using Value = TValueOfField<decltype(task.*member)>;
            if constexpr (std::is_enum_v<Value>)
                return static_cast<int>(Value(task.*member));
            else
                WrongKind(key);
        },
        key.field);
}

// The token, backslashes read as "/", runs of separators (a token followed
// by a separator leaves two) made single, and a "/" at the end: the site's
// files are named destination + name, so a folder cut short or written by
// hand without its separator would put them beside the folder.
std::string ReadPath(const std::string& stored, const std::string& sitesFolder)
{
    const std::string path = ReplaceCharBy(ReplaceText(stored, kDefaultDirToken, sitesFolder), '\\', "/");
    std::string single;
    single.reserve(path.size() + 1);
    for (const char c : path)
        if (c != '/' || single.empty() || single.back() != '/')
            single += c;
    if (!Trim(single).empty() && single.back() != '/')
        single += '/';
    return single;
}

// Counts up to 2^31-1 were written as signed 32-bit numbers: past that they
// came out negative and stand for the unsigned value.
std::int64_t ReadCount(std::int64_t stored)
{
    return stored < 0 ? (stored & 0xFFFFFFFFll) : stored;
}

TDateTime ReadDate(std::string text, bool dashesAsSlashes)
{
    if (dashesAsSlashes)
        text = ReplaceCharBy(text, '-', "/");
    return ParseFileDate(Trim(text)).value_or(TDateTime {});
}

std::string DateText(TDateTime when)
{
    return when.IsZero() ? std::string() : FormatFileDate(when);
}

void ReadKey(const TProfileFile& ini, const TProjectKey& key, TKSTask& task, const std::string& sitesFolder)
{
    const auto text = [&] { return ini.ReadString(kProjectSection, key.name, ""); };
    const auto number = [&] { return ini.ReadInteger(kProjectSection, key.name, key.fallback); };
    switch (key.kind) {
    case TKeyKind::Text:
    case TKeyKind::Password:
        return Assign(task, key, text());
    case TKeyKind::Path:
        return Assign(task, key, ReadPath(text(), sitesFolder));
    case TKeyKind::Bool:
    case TKeyKind::RareBool:
        return Assign(task, key, ini.ReadBool(kProjectSection, key.name, key.fallback != 0));
    case TKeyKind::Int:
        return Assign(task, key, static_cast<int>(number()));
    case TKeyKind::Stored:
        return AssignStored(task, key, static_cast<int>(number()));
    case TKeyKind::Count:
        return Assign(task, key, ReadCount(number()));
    case TKeyKind::Date:
    case TKeyKind::StrictDate:
        return Assign(task, key, ReadDate(text(), key.kind == TKeyKind::Date));
    }
}

// --- checking a file before it is read ---

std::optional<std::int64_t> WholeNumber(const std::string& text)
{
    constexpr std::int64_t none = std::numeric_limits<std::int64_t>::min();
    const std::int64_t number = StrToInt64Def(text, none);
    if (number == none || IntToStr(number) != text)
        return std::nullopt; // "12abc", "1e9", "0x10", a number past 64 bits
    return number;
}

std::optional<std::string> NumberProblem(const std::string& text, std::int64_t lowest, std::int64_t highest)
{
    const std::optional<std::int64_t> number = WholeNumber(text);
    if (!number)
        return "not a whole number: " + VisibleExcerpt(text, 200);
    if (*number < lowest || *number > highest)
        return "out of range (" + IntToStr(lowest) + " to " + IntToStr(highest) + "): " + VisibleExcerpt(text, 200);
    return std::nullopt;
}

bool IsAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// An absolute address by its syntax: a scheme, ":" and more, no control
// bytes (blanks are kept readable in stored addresses). Which schemes a run fetches is the run's business; a file whose
// address is not even that was damaged.
std::optional<std::string> AddressProblem(const std::string& text)
{
    const std::size_t colon = text.find(':');
    const bool scheme = colon != std::string::npos && colon > 0 && IsAsciiLetter(text.front())
        && text.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-.", 0) >= colon;
    const bool plain = std::none_of(
        text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
    if (!scheme || colon + 1 == text.size() || !plain)
        return "not an address: " + VisibleExcerpt(text, 200);
    return std::nullopt;
}

// What is wrong with the key's value in ini; nothing for a missing key
// (it reads as its default) or an empty number.
std::optional<std::string> KeyProblem(const TProfileFile& ini, const TProjectKey& key, const std::string& sitesFolder)
{
    const std::string text = Trim(ini.ReadString(kProjectSection, key.name, ""));
    if (text.empty())
        return std::nullopt;
    switch (key.kind) {
    case TKeyKind::Bool:
    case TKeyKind::RareBool:
        if (text == "0" || text == "1" || SameText(text, "true") || SameText(text, "false"))
            return std::nullopt;
        return "not 0 or 1: " + VisibleExcerpt(text, 200);
    case TKeyKind::Int:
        // Counters are 32-bit; a count taken below 0 (an error set back to
        // waiting on a queue whose counters were not kept) is written too.
        return NumberProblem(text, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    case TKeyKind::Stored:
        return NumberProblem(text, 0, key.highest);
    case TKeyKind::Count:
        // Older files hold the low 32 bits as a signed number (ReadCount).
        return NumberProblem(text, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int64_t>::max());
    case TKeyKind::Path:
        if (!ReadPath(text, sitesFolder).starts_with('/'))
            return "not an absolute folder: " + VisibleExcerpt(text, 200);
        if (ReadPath(text, sitesFolder) == "/")
            return "the root folder cannot hold a site";
        return std::nullopt;
    case TKeyKind::Text:
    case TKeyKind::Password:
    case TKeyKind::Date:
    case TKeyKind::StrictDate:
        return std::nullopt;
    }
    return std::nullopt;
}

void WriteKey(TProfileFile& ini, const TProjectKey& key, const TKSTask& task, const std::string& filePassword)
{
    switch (key.kind) {
    case TKeyKind::Text:
        return ini.WriteString(kProjectSection, key.name, ValueOf<std::string>(task, key));
    case TKeyKind::Password:
        return ini.WriteString(kProjectSection, key.name, filePassword);
    case TKeyKind::Path:
        return ini.WriteString(kProjectSection, key.name, ReplaceCharBy(ValueOf<std::string>(task, key), '\\', "/"));
    case TKeyKind::Bool:
        return ini.WriteBool(kProjectSection, key.name, ValueOf<bool>(task, key));
    case TKeyKind::RareBool:
        if (ValueOf<bool>(task, key) != (key.fallback != 0))
            ini.WriteBool(kProjectSection, key.name, ValueOf<bool>(task, key));
        return;
    case TKeyKind::Int:
        return ini.WriteInteger(kProjectSection, key.name, ValueOf<int>(task, key));
    case TKeyKind::Stored:
        return ini.WriteInteger(kProjectSection, key.name, StoredValueOf(task, key));
    case TKeyKind::Count:
        return ini.WriteInteger(kProjectSection, key.name, ValueOf<std::int64_t>(task, key));
    case TKeyKind::Date:
    case TKeyKind::StrictDate:
        return ini.WriteString(kProjectSection, key.name, DateText(ValueOf<TDateTime>(task, key)));
    }
}

} // namespace

void ReadProjectKeys(const TProfileFile& ini, TKSTask& task, const std::string& sitesFolder)
{
    for (const TProjectKey& key : kProjectKeys)
        ReadKey(ini, key, task, sitesFolder);
}

std::string ReadProjectDestination(const TProfileFile& ini, const std::string& sitesFolder)
{
    return ReadPath(ini.ReadString(kProjectSection, "Destination", ""), sitesFolder);
}

std::optional<TProjectProblem> CheckProjectKeys(const TProfileFile& ini, const std::string& sitesFolder)
{
    for (const TProjectKey& key : kProjectKeys) {
        if (std::optional<std::string> problem = KeyProblem(ini, key, sitesFolder))
            return TProjectProblem { std::string(key.name), *problem };
    }
    // The program writes every key, empty ones too: a file without its
    // address was cut short (or was never a project file). A missing site
    // folder loads as empty (hand-made files leave it out); no run starts
    // without one.
    const bool pageSaver = ini.ReadBool(kProjectSection, "PageSaver Project", false);
    if (!ini.KeyExists(kProjectSection, "URL") && !pageSaver)
        return TProjectProblem { "URL", "the start address is missing" };
    if (const std::string url = Trim(ini.ReadString(kProjectSection, "URL", "")); !url.empty())
        if (std::optional<std::string> problem = AddressProblem(url))
            return TProjectProblem { "URL", *problem };
    const std::vector<std::string> names = ini.SectionNames(kUrlsSection);
    const std::vector<std::string> values = ini.SectionValues(kUrlsSection);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string address = Trim(values[i]);
        if (std::optional<std::string> problem = AddressProblem(address))
            return TProjectProblem { std::string(kUrlsSection) + "/" + (i < names.size() ? names[i] : ""), *problem };
    }
    return std::nullopt;
}

void WriteProjectKeys(TProfileFile& ini, const TKSTask& task, const std::string& filePassword)
{
    for (const TProjectKey& key : kProjectKeys)
        WriteKey(ini, key, task, filePassword);
}

} // namespace ks
