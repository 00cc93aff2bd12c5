// engine/app/running_project.h — the project that runs now, and whether a
// node of the projects folder (a project file or a category folder) is it or
// holds it. A running project's files must stay where the run expects them:
// its project file, its queue file and its site folder are written all the
// time, so nothing may rename, move or delete them meanwhile.
//
//   RunningProjectFile()                          // "" when nothing runs
//   PathHoldsFile("/p/General", "/p/General/site.kprj") == true
//   PathHoldsFile("/p/Gen", "/p/General/site.kprj")     == false
//   HoldsRunningProject("/p/General")             // true while site runs
#pragma once

#include <QtGlobal>
#include <string>

namespace ks {

// The hint of the commands that cannot touch the running project's files.
inline constexpr const char* kRunningProjectHint
    = QT_TRANSLATE_NOOP("ks::EngineTexts", "方案正在运行中: 不能删除、改名或移动");
// The hint of the commands that would save the running project's file.
inline constexpr const char* kEditRunningProjectHint = QT_TRANSLATE_NOOP("ks::EngineTexts", "方案正在运行中: 请先暂停");

// The active project's file while it runs (downloading or just complete);
// empty otherwise.
std::string RunningProjectFile();

// True when file is path itself or lies below the folder path. Both are
// compared "." and ".." resolved, without touching the disk; an empty path
// or file holds nothing.
bool PathHoldsFile(const std::string& path, const std::string& file);

// PathHoldsFile(path, RunningProjectFile()).
bool HoldsRunningProject(const std::string& path);

} // namespace ks
