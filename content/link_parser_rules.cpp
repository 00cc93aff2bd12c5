// The link parser's rule table: reading "parser.ini", the per-tag look-ups of
// the walk, and the one process-wide table.
#include "content/link_parser.h"

#include "content/file_utils.h"
#include "content/text_utils.h"

#include <atomic>
#include <list>
#include <mutex>

namespace ks {
namespace {

// Only ASCII a–z are raised to upper case; every other byte, including bytes of non-ASCII names,
// compares unchanged.
char FoldAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameAscii(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    return true;
}

std::size_t BucketOf(std::string_view tag)
{
    // Buckets by the low five bits of the folded first byte: "img" and "IMG" both give 'I' (73) &
    // 31 = 9. Different letters may share a bucket (an empty tag and "@" both give 0), so FindTag
    // still compares whole names.
    return tag.empty() ? 0 : static_cast<unsigned char>(FoldAscii(tag[0])) & 31u;
}

// TAG|ATTRIBUTE[|ignored]; leading "|" skipped, nothing trimmed.
LinkTags RuleOfLine(std::string_view line, const std::string& section)
{
    // "|IMG|SRC|x" yields tag "IMG", attribute "SRC"; a line of bars only yields an empty tag and
    // attribute.
    const std::size_t first = line.find_first_not_of('|');
    line = first == std::string_view::npos ? std::string_view {} : line.substr(first);
    const std::size_t bar = line.find('|');
    // A line without a second field, such as "IMG", becomes a rule with an empty attribute.
    if (bar == std::string_view::npos)
        return { std::string(line), {}, section };
    std::string_view attribute = line.substr(bar + 1);
    attribute = attribute.substr(0, attribute.find('|'));
    return { std::string(line.substr(0, bar)), std::string(attribute), section };
}

// Tables are never freed once published, so a reader that took the pointer
// before a (test-only) reload keeps a valid table.
std::mutex& PublishMutex()
{
    // Serialises publishers only; readers go through g_currentRules without locking.
    static std::mutex mutex;
    return mutex;
}

std::list<TParserRules>& PublishedTables()
{
    // A list, because emplace_back never moves earlier elements, so pointers handed out by
    // ParserRules stay valid.
    static std::list<TParserRules> tables;
    return tables;
}

// Stored with release and loaded with acquire, so a reader that sees the pointer also sees the
// fully built table.
std::atomic<const TParserRules*> g_currentRules { nullptr };

} // namespace

TParserRules::TParserRules(std::vector<LinkTags> rules)
    : m_rules(std::move(rules))
{
    for (std::size_t i = 0; i < m_rules.size(); ++i) {
        const LinkTags& rule = m_rules[i];
        std::vector<std::size_t>& bucket = m_buckets[BucketOf(rule.Tag)];
        // m_tags.size() means "no entry yet"; entries are added only when no name matched, so each
        // name has at most one entry. Rules IMG|SRC and img|LOWSRC give one entry "IMG" with first
        // rule 0 and attributes SRC, LOWSRC.
        std::size_t index = m_tags.size();
        for (std::size_t known : bucket)
            if (SameAscii(m_tags[known].Tag, rule.Tag))
                index = known;
        if (index == m_tags.size()) {
            bucket.push_back(index);
            m_tags.push_back({ rule.Tag, i, {} });
        }
        m_tags[index].Attributes.push_back(rule.Attribute);
    }
}

const TParserRules::TagEntry* TParserRules::FindTag(std::string_view tag) const
{
    for (std::size_t index : m_buckets[BucketOf(tag)])
        if (SameAscii(m_tags[index].Tag, tag))
            return &m_tags[index];
    return nullptr;
}

const LinkTags* TParserRules::FirstRuleForTag(std::string_view tag) const
{
    const TagEntry* entry = FindTag(tag);
    // The first rule decides the section, even when later rules for the same tag stand in other
    // sections.
    return entry ? &m_rules[entry->FirstRule] : nullptr;
}

bool TParserRules::IsLinkAttribute(std::string_view tag, std::string_view attribute) const
{
    const TagEntry* entry = FindTag(tag);
    if (!entry)
        return false;
    for (const std::string& known : entry->Attributes)
        if (SameAscii(known, attribute))
            return true;
    return false;
}

std::vector<LinkTags> ParseParserRules(std::string_view text)
{
    // A byte-order mark is an artefact of the editor, not part of the first line.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    std::vector<LinkTags> rules;
    std::string section;
    while (!text.empty()) {
        const std::size_t end = FindFirstOf(text, "\r\n");
        const std::string_view line = text.substr(0, end);
        if (end == std::string_view::npos) {
            text = {};
        } else {
            // CR LF counts as one break and a lone CR or LF as one, so "A|B\r\n\r\nC|D" gives one
            // empty line, which is skipped.
            const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
            text.remove_prefix(end + (crlf ? 2 : 1));
        }
        if (line.empty() || line[0] == '/')
            continue;
        // The whole line, including anything after "]", becomes the section name.
        if (line[0] == '[') {
            section.assign(line);
            continue;
        }
        rules.push_back(RuleOfLine(line, section));
    }
    return rules;
}

TParserRulesLoad LoadParserRules(const std::string& rulesFile, std::string_view supportAddress)
{
    TParserRulesLoad result;
    std::string text;
    bool readable = FileExists(rulesFile);
    if (readable) {
        try {
            text = LoadRawFile(rulesFile);
        } catch (const TFileError&) {
            // A read error is reported exactly like a missing file.
            readable = false;
        }
    }
    if (!readable) {
        result.Message = std::string(kParserRulesMissingText) + " - " + std::string(supportAddress);
        return result;
    }
    std::lock_guard lock(PublishMutex());
    const TParserRules& table = PublishedTables().emplace_back(ParseParserRules(text));
    g_currentRules.store(&table, std::memory_order_release);
    result.Loaded = true;
    result.RuleCount = table.Rules().size();
    return result;
}

const TParserRules& ParserRules()
{
    // Before any successful load callers get this empty table, never a null reference.
    static const TParserRules empty;
    const TParserRules* current = g_currentRules.load(std::memory_order_acquire);
    return current ? *current : empty;
}

} // namespace ks
