// engine/app/template_names.h — the English names of the delivered
// templates. The template folders and files keep their stored (Chinese)
// names, which projects refer to; kestrow-cli accepts and lists the English
// name beside the stored one, and the desktop program translates the same
// names (marked here for lupdate in the context "ks::TemplateNames").
//
//   EnglishTemplateName("整个网站  - 仅网页") == "Whole site  - Web pages only"
//   EnglishTemplateName("My own")            == "My own"      // not a delivered name
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ks {

// One part of a template's name (a folder's or a file's caption, tags
// removed) and its English name.
struct TTemplateNamePart {
    const char* stored;
    const char* english;
};

// Every delivered part, in the order of the templates folder.
const std::vector<TTemplateNamePart>& DeliveredTemplateNameParts();

// A template's display name (TemplateDisplayName: parts joined by "  - ")
// with each delivered part in English; other parts stay as they are.
std::string EnglishTemplateName(std::string_view displayName);

} // namespace ks
