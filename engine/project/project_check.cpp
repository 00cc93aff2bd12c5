/*
 * Decides whether a project file's text may be read, returning the first problem found or nullopt.
 * CheckProjectText refuses NUL bytes and blank text before parsing anything, then parses the INI,
 * requires the [Project] section, checks its lines with CheckProjectLines and leaves the checks of
 * each key to CheckProjectKeys.
 */
#include "engine/project/project_check.h"

#include "content/profile_file.h"
#include "content/text_utils.h"
#include "content/url.h"
#include "content/visible_excerpt.h"
#include "engine/project/project_keys.h"

namespace ks {

namespace {

// Every line of [Project] is a key, a comment or blank: a line cut in the
// middle of its key is not.
std::optional<TProjectProblem> CheckProjectLines(const TProfileFile& ini)
{
    for (const std::string& line : ini.SectionLines(kProjectSection)) {
        const std::string trimmed = Trim(line);
        // A line with text that neither starts with ';' nor holds '=' fails: "Total Pa" left by a
        // file cut short fails, while "Total Pages=" passes.
        if (!trimmed.empty() && trimmed.front() != ';' && trimmed.find('=') == std::string::npos)
            return TProjectProblem { std::string(kProjectSection),
                "a line that is not a key: " + VisibleExcerpt(trimmed, 80) };
    }
    return std::nullopt;
}

} // namespace

std::string TProjectProblem::Text() const
{
    // Key "URL" with problem "missing" gives: key "URL": missing.
    return key.empty() ? problem : "key \"" + key + "\": " + problem;
}

std::optional<TProjectProblem> CheckProjectText(std::string_view text, const std::string& sitesFolder)
{
    // Refused before parsing, so binary text never reaches the INI reader.
    if (text.find('\0') != std::string_view::npos)
        return TProjectProblem { "", "the file holds NUL bytes (it is not a project file, or it was damaged)" };
    if (Trim(text).empty())
        return TProjectProblem { "", "the file is empty" };
    const TProfileFile ini = TProfileFile::FromText(text);
    if (!ini.SectionExists(kProjectSection))
        return TProjectProblem { "[" + std::string(kProjectSection) + "]", "the section is missing" };
    if (std::optional<TProjectProblem> problem = CheckProjectLines(ini))
        return problem;
    return CheckProjectKeys(ini, sitesFolder);
}

} // namespace ks
