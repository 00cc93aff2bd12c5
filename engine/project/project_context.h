// engine/project/project_context.h — TProjectContext, what a project needs
// from the program around it: the version it stamps on new projects, the
// default sites folder, the media folder, the file-type lists and the list
// of active projects. The application context implements it and installs
// itself while it lives; without one a project reads and writes its files
// with the plain defaults below, so the project needs nothing above it.
//
//   class TMyHost : public ks::TProjectContext { ... };
//   TMyHost host;
//   ks::InstallProjectContext(&host);     // projects now see host
//   ...
//   ks::InstallProjectContext(nullptr);   // back to the defaults
#pragma once

#include <string>
#include <string_view>

namespace ks {

class TProjectContext {
public:
    virtual ~TProjectContext() = default;

    // Stamped on a new project; "" by default.
    virtual std::string Version() const = 0;
    // What "<DEFAULTDIR>" in a Destination stands for; ends with "/" (""
    // by default).
    virtual std::string MyWebsitesFolder() const = 0;
    // Where the site icon is copied from; "" by default: no icon.
    virtual std::string MediaFolder() const = 0;
    // The file-type name of an address; "" by default.
    virtual std::string FileTypeOfUrl(std::string_view url) const = 0;
    // path is in the list of active projects. A running or scheduled status
    // the list does not back is left over from an earlier run. By default
    // there is no list, so every stored status stands.
    virtual bool IsActiveProject(const std::string& path) const = 0;
};

// The installed context, or the defaults when none is installed. Any thread.
const TProjectContext& ProjectContext();
// Makes context the one ProjectContext() answers (null: the defaults). The
// installer keeps it alive until it installs null again.
void InstallProjectContext(const TProjectContext* context);

} // namespace ks
