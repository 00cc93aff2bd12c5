// content/attribute_value.h — the characters an HTML attribute value stands
// for, and the text that writes an address back into one.
//
// Browsers decode character references in attribute values before they
// read an address from them, so a link written "git-web&#45;&#45;browse.html"
// leads to "git-web--browse.html". Named references are decoded when they
// end in ";" (and the four old ones "&amp" "&lt" "&gt" "&quot" also without,
// unless a letter, digit or "=" follows, as in a query "?a=1&copy=2").
//
//   DecodeCharacterReferences("a&#45;b&#x2D;c&amp;d") == "a-b-c&d"
//   DecodeCharacterReferences("x?a=1&copy=2")         == "x?a=1&copy=2"
//   AttributeLinkText("p.htm?a=1&b=2")                == "p.htm?a=1&amp;b=2"
#pragma once

#include <string>
#include <string_view>

namespace ks {

std::string DecodeCharacterReferences(std::string_view value);

// An address as it must be written into a quoted attribute value so that
// it is read back unchanged: "&" and quotes as references.
std::string AttributeLinkText(std::string_view address);

// The address a browser follows for a link as the page writes it: in an
// attribute value its character references decoded; then tabs and line
// breaks left out, the blanks around it trimmed and those inside it
// percent-encoded, backslashes made slashes.
//   LinkAddress(" my page&#46;htm ", true) == "my%20page.htm"
std::string LinkAddress(std::string_view link, bool inAttribute);

} // namespace ks
