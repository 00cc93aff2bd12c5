#include "engine/queue/queue_item.h"

#include "content/file_types.h"
#include "content/text_utils.h"
#include "content/url.h"
#include "engine/project/project.h"

#include <array>

namespace ks {

namespace {

// Length of the UTF-8 character that starts at text[at], or 0 when no
// well-formed multi-byte character starts there.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead >= 0xF0 && lead < 0xF8 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (length == 0 || at + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80)
            return 0;
    return length;
}

// A text field kept on its line and in its field: every CR, LF or
// separator becomes a blank. With the old separator 0xB6 a UTF-8 character
// that holds the byte 0xB6 (as "ö" does: C3 B6) cannot be written whole; it
// becomes "?" so that the record keeps its eleven fields.
std::string FieldText(std::string_view text, char sep)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t length = Utf8SequenceLength(text, i); length > 0) {
            const std::string_view character = text.substr(i, length);
            if (character.find(sep) == std::string_view::npos)
                out += character;
            else
                out += '?';
            i += length;
            continue;
        }
        const char c = text[i++];
        out += c == '\r' || c == '\n' || c == sep ? ' ' : c;
    }
    return out;
}

std::string_view FieldAt(const std::array<std::string_view, kRecordFields>& fields, int n)
{
    return fields[static_cast<std::size_t>(n)];
}

} // namespace

std::string ItemStateText(int state)
{
    switch (state) {
    case TItemState::Queued:
        return "无";
    case TItemState::Fetching:
        return "正在下载";
    case TItemState::Updating:
        return "更新";
    case TItemState::Error:
        return "错误";
    case TItemState::Saved:
        return "保存";
    case TItemState::UpToDate:
        return "适时的";
    case TItemState::Mapping:
        return "Mapping";
    case TItemState::Parsing:
        return "分析";
    case TItemState::Scanned:
        return "Scanned";
    case TItemState::Parsed:
        return "分析";
    case TItemState::Deleted:
        return "已删除的";
    default:
        return "未知";
    }
}

std::string BuildItemRecord(const TKSQItem& item, char sep)
{
    std::string record;
    record.reserve(64 + item.ResultText.size() + item.Referer.size() + item.Title.size());
    auto add = [&](std::string_view text) {
        record += text;
        record += sep;
    };
    add(IntToStr(item.State));
    add(FieldText(CleanText(item.ResultText), sep));
    add(FieldText(item.FileType, sep));
    add(FieldText(item.ContentType, sep));
    add(IntToStr(item.Level));
    add(FieldText(item.Referer, sep));
    add(FieldText(item.LastModified, sep));
    add(IntToStr(item.FetchMode));
    add(FieldText(item.Title, sep));
    add(IntToStr(item.Size));
    add(item.FrameFlag == "Y" ? "Y" : "");
    return record;
}

void ParseItemRecord(std::string_view record, char sep, TKSQItem& item)
{
    // The eleven fields; a twelfth (after the last separator) is ignored.
    std::array<std::string_view, kRecordFields> fields {};
    std::size_t start = 0;
    for (int n = 0; n < kRecordFields && start <= record.size(); ++n) {
        const std::size_t end = record.find(sep, start);
        fields[static_cast<std::size_t>(n)] = record.substr(start, end == std::string_view::npos ? end : end - start);
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    item.State = StrToIntDef(FieldAt(fields, kFieldState), 0);
    item.ResultText = FieldAt(fields, kFieldResultText);
    item.FileType = FieldAt(fields, kFieldFileType);
    item.ContentType = FieldAt(fields, kFieldContentType);
    item.Level = StrToIntDef(FieldAt(fields, kFieldLevel), 0);
    item.Referer = FieldAt(fields, kFieldReferer);
    item.LastModified = FieldAt(fields, kFieldLastModified);
    item.FetchMode = StrToIntDef(FieldAt(fields, kFieldFetchMode), TFetchMode::Normal);
    item.Title = FieldAt(fields, kFieldTitle);
    item.Size = StrToInt64Def(FieldAt(fields, kFieldSize), 0);
    item.FrameFlag = FieldAt(fields, kFieldFrameFlag);
}

int RecordState(std::string_view record, char sep)
{
    const std::size_t end = record.find(sep);
    return StrToIntDef(record.substr(0, end), 0);
}

bool TKSQItem::IsPage() const
{
    return FileType == kFileTypeHtml;
}

// Counter changes by transition (old state o, new state n); the first
// matching rule applies, every other transition changes nothing:
//   o = 0,        n = 3   errors +1
//   o < 2,        n = 5   saved +1
//   o < 2,        n = 3   errors +1
//   o = 0,        n = 1   a resumed transfer: the bytes it had received are
//                         taken off TotalBytes, as it reports them again
//   o = 3,        n = 0   errors -1
//   5 <= o <= 11, n = 0   saved -1
//   5 <= o <= 11, n = 3   saved -1, errors +1
void TKSQItem::SetState(int newState)
{
    const int old = State;
    int errorDelta = 0;
    int savedDelta = 0;
    std::int64_t resumedBytes = 0;
    if (old == TItemState::Queued && newState == TItemState::Error)
        errorDelta = 1;
    else if (old < TItemState::Updating && newState == TItemState::Saved)
        savedDelta = 1;
    else if (old < TItemState::Updating && newState == TItemState::Error)
        errorDelta = 1;
    else if (old == TItemState::Queued && newState == TItemState::Fetching) {
        if (StartsText(ResultText, "Transfer Incomplete"))
            resumedBytes = StrToInt64Def(TextBetween(ResultText, "Incomplete (", " bytes)"), 0);
    } else if (old == TItemState::Error && newState == TItemState::Queued)
        errorDelta = -1;
    else if (IsFinishedState(old) && newState == TItemState::Queued)
        savedDelta = -1;
    else if (IsFinishedState(old) && newState == TItemState::Error) {
        savedDelta = -1;
        errorDelta = 1;
    }
    State = newState;
    if (!Task)
        return;
    if (errorDelta != 0 || savedDelta != 0)
        Task->ApplyStateCounts(IsPage(), errorDelta, savedDelta);
    if (resumedBytes != 0)
        Task->TotalBytes -= resumedBytes;
}

void TKSQItem::SetFileType(const std::string& name)
{
    if (name == FileType)
        return;
    const bool wasPage = IsPage();
    const bool hadType = !FileType.empty();
    FileType = name;
    // An item without a type is not counted yet: its first SaveItem counts it.
    if (Task && hadType && wasPage != IsPage())
        Task->MoveBetweenTotals(IsPage());
}

const std::string& TKSQItem::GetStateText()
{
    StateText = ItemStateText(State);
    return StateText;
}

std::string TKSQItem::LocalFile() const
{
    return Task ? Task->LocalFileOfAddress(URL, ContentType) : std::string();
}

int TKSQItem::SaveItem()
{
    return Task ? Task->SaveItem(*this) : -1;
}

} // namespace ks
