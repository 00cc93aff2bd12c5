// engine/crawl/admission.h — link admission: whether a link found on a stored page
// joins the project's queue, decided by the project's template (file types,
// depth, exclude and include filters, where pages and media may lead) and
// the project's own skip and required lists.
//
// The rules are tried in a fixed order and the first one that decides is
// the answer (see TAdmitRule). "Page" means the link's file type is "HTML".
//
//   TKSTemplate t;  t.Depth = 1;  t.PageLocation = 0;  t.ResourceLocation = 2;
//   const TAdmissionRules rules {t, skipUrls, requiredUrls};
//   Admit(rules, {".htm", "http://h/d/a.htm", 2, "HTML", "http://h/d/", "A"})     == false  (too deep)
//   Admit(rules, {".htm", "http://x/p.gif", 2, "Images", "http://h/d/", ""})      == true   (media: no depth)
//   AdmitDecision(rules, {".css", "http://x/bg.png", 9, "Images", "http://h/d/", ""})
//       == TAdmitRule::AcceptStyleSheetLink
//
// Pure: no threads, no project, no files; safe on any thread.
#pragma once

#include "content/template.h"

#include <string>
#include <string_view>
#include <vector>

namespace ks {

// What admission reads besides the link: the template and the project's two
// lists (a link is rejected when it matches a SkipUrls entry, and when it
// does not match every RequiredUrls entry).
struct TAdmissionRules {
    const TKSTemplate& Template;
    const std::vector<std::string>& SkipUrls;
    const std::vector<std::string>& RequiredUrls;
};

// One link to decide on.
struct TAdmitLink {
    std::string_view PageExt; // extension of the page it was found on, lower case with dot (".htm", ".css")
    std::string_view Link; // absolute address without fragment
    int Level = 0; // level the link is judged at
    std::string_view FileType; // its file-type name ("HTML" for a page)
    std::string_view StartDir; // the project's start folder (UrlBase of the start address)
    std::string_view LinkText; // the text of the anchor, or the page title
};

// The rule that decided, in the order they are tried.
enum class TAdmitRule {
    RejectNotHttp, // not "http://" or "https://"
    AcceptStyleSheetLink, // found in a style sheet: everything it refers to
    RejectFileType, // media whose extension is not among FileTypes
    AcceptScriptOrStyle, // ".js", ".vbs", ".css"
    RejectDepth, // a page deeper than Depth
    RejectExcluded, // an exclude filter entry matched
    RejectNotIncluded, // the include list concerns this kind of link and no entry is satisfied
    RejectSkipped, // matches a SkipUrls entry
    RejectNotRequired, // misses a RequiredUrls entry
    AcceptLocation, // within the folder / site the location mode allows, or mode "anywhere"
    RejectLocation, // outside it, or an unknown mode
};

bool IsAcceptRule(TAdmitRule rule);
// A short English name of the rule, for test messages ("RejectDepth").
const char* AdmitRuleName(TAdmitRule rule);

TAdmitRule AdmitDecision(const TAdmissionRules& rules, const TAdmitLink& link);
bool Admit(const TAdmissionRules& rules, const TAdmitLink& link);

// The user's own filters name this link: an include filter or a required
// entry whose text holds a word of a session-ending address
// (content/session_links.h) and is found in the link.
bool UserFiltersNameSessionEnd(const TAdmissionRules& rules, std::string_view link);

// Location test alone (mode 0 folder, 1 site, 2 anywhere, else reject).
// Within the site means: the link's own scheme "://" host equals the start
// folder's, letters folded (a port is not part of it). A start folder
// without a host admits nothing in modes 0 and 1.
//   LocationAdmits(1, "http://H/x.htm", "http://h/d/")             == true
//   LocationAdmits(1, "http://x/?u=http://h/", "http://h/d/")      == false
bool LocationAdmits(int mode, std::string_view link, std::string_view startDir);

} // namespace ks
