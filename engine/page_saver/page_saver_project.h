// engine/page_saver/page_saver_project.h — a page-saver project: single
// pages the user chose, saved with their resources into one folder, kept as
// an ordinary project file marked as a page-saver project whose start
// addresses are the pages saved so far. Its saved-files list is the
// project's ".dwn" file.
//
//   std::string name = SuggestPageSaverProjectName("News", "");   // "News", "News(1)" ...
//   TPageSaverProject project(PageSaverProjectPath(name), PageSaverSiteFolder(name));
//   project.BeginSaving({"http://host/a.htm"});        // the project file exists now
//   ... each page saved: project.AddSavedPage(address, saver.RenameList());
//
// The pages to save join the project, and the project file is written,
// before the first is fetched: a save that is cancelled or fails can be
// tried again from the project. An address is listed only once however
// often it is saved.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace ks {

class TKSTask;
class TRenameList;

// A name for a new project from the page's title (made safe for a file
// name) or, without one, from the first address: "News" when neither a
// project file in the current category nor a folder in the sites folder
// has that name, else "News(1)", "News(2)" ... Empty when nothing usable.
std::string SuggestPageSaverProjectName(const std::string& title, const std::string& firstAddress);
// The sites folder, name and "/" (the sites folder alone for an empty name).
std::string PageSaverSiteFolder(const std::string& name);
// The projects folder, the current category, name and ".kprj".
std::string PageSaverProjectPath(const std::string& name);

class TPageSaverProject {
public:
    // The project of projectFile when it exists, else a new one; either way
    // marked as a page-saver project that saves into destination. Nothing is
    // written until BeginSaving.
    TPageSaverProject(const std::string& projectFile, const std::string& destination);
    ~TPageSaverProject();
    TPageSaverProject(const TPageSaverProject&) = delete;
    TPageSaverProject& operator=(const TPageSaverProject&) = delete;

    const std::string& FileName() const;
    const std::string& Destination() const;
    // The saved-files list: the project file's name with ".dwn".
    std::string ListFile() const;
    // Lists the pages about to be saved and writes the project file.
    // Throws TFileError when the file cannot be written.
    void BeginSaving(const std::vector<std::string>& addresses);
    // Records a saved page and writes the project file (with the saver's
    // rename list, which the project file's writing keeps beside the site).
    // Throws TFileError when the file cannot be written.
    void AddSavedPage(const std::string& address, const TRenameList& renameList);
    TKSTask& Task() { return *m_task; }

private:
    void ListAddress(const std::string& address);
    void Write();

    std::unique_ptr<TKSTask> m_task;
};

} // namespace ks
