// engine/app/project_names.h — checking a project's start address and finding a
// name for a new project that no project file and no site folder uses yet.
//
//   std::string address = "HTTP://www.example.com", error;
//   ValidateProjectUrl(address, error) == true          (address normalised)
//   SuggestProjectNameFromUrl("http://www.example.com/a/b/x.htm", sites) == "example_a_b"
//   SuggestProjectName("site", sites) == "site(0)"   when site.kprj exists
#pragma once

#include <string>

namespace ks {

// Normalises address in place. False, with the message for the user in
// errorText, when it is not an address or its scheme is not http or https.
bool ValidateProjectUrl(std::string& address, std::string& errorText);

// A name based on name whose project file (".kprj" in projectFolder) and
// site folder (below sitesFolder) both do not exist yet. First the project
// files are tried: name, name(0), name(1), ...; then, from the name found
// (a trailing "(n)" taken off and counting from n), the site folders.
std::string SuggestProjectNameIn(
    const std::string& name, const std::string& projectFolder, const std::string& sitesFolder);
// The same in the projects folder's current category (App's ProjectsFolder
// + LastCategory).
std::string SuggestProjectName(const std::string& name, const std::string& sitesFolder);
// The base name is the address's short host name, followed by "_" and its
// folder path with "/" turned into "_" when it has one.
std::string ProjectBaseNameOfUrl(const std::string& address);
// SuggestProjectName of the base name without leading dots; empty when
// nothing else is left.
std::string SuggestProjectNameFromUrl(const std::string& address, const std::string& sitesFolder);

} // namespace ks
