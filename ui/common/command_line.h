// ui/common/command_line.h — what the program does with the parameters it was
// started with, or that a second instance handed over: an address becomes a
// new project, a project file is imported or marked to run now.
//
//   CommandOf({"HTTPS://example.com/docs/"}, cwd)            → NewProjectFromUrl
//   CommandOf({"site.KPRJ"}, "/home/ann")                     → ImportProject "/home/ann/site.KPRJ"
//   CommandOf({"file:///p/my%20site.kprj"}, cwd)             → ImportProject "/p/my site.kprj"
//   CommandOf({"/p/site.kprj", "/run_now"}, cwd)              → RunProjectNow "/p/site.kprj"
//   CommandOf({"notes.txt"}, cwd)                             → Nothing
//
// https addresses are taken as well as http ones: a copier that refused
// secure start addresses would refuse most of today's sites. A relative
// project path is read against the folder of whoever started the program.
#pragma once

#include <QString>
#include <QStringList>

namespace ks {

enum class TCommandKind {
    Nothing,
    NewProjectFromUrl, // target: the address
    ImportProject, // target: the project file, absolute
    RunProjectNow, // target: the project file, absolute
};

struct TCommand {
    TCommandKind kind = TCommandKind::Nothing;
    QString target;

    bool operator==(const TCommand&) const = default;
};

// An http or https address (scheme in any letter case); a project file
// (extension ".kprj" in any letter case). Drops on the window read the same.
bool IsWebAddress(const QString& text);
bool IsProjectFile(const QString& path);

// parameters: the program's arguments without the program itself.
TCommand CommandOf(const QStringList& parameters, const QString& workingFolder);

} // namespace ks
