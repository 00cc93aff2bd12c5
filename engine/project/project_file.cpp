// The project file (".kprj"): an INI file with the section "Project", the
// section "URLs" (further start addresses) and the template's section.
//
//   [Project]
//   Version=7.0.0.1
//   PageSaver Project=0
//   URL=http://www.example.com/
//   ...                                  (keys in the order of project_keys.cpp)
//   Destination=/home/ann/Documents/我的 Kestrow 站点/example/
//   Total Bytes=5368709120
//   Elapsed Time=12/30/1899 01:30:00
//   Last Run=06/19/2004 22:22:17
//   Next Run=
//   [URLs]
//   URL0=http://www.example.com/news/
//   [Template]
//   ...
//
// Paths are written with "/"; "\" is read as "/", so files made by hand or
// elsewhere with backslashes read the same. "<DEFAULTDIR>" in Destination
// stands for the default sites folder.
//
// "Total Bytes" is written as the full 64-bit count. Older files held only
// the low 32 bits as a signed number, which went negative past 2 GB: a
// negative value is read as its unsigned 32-bit value.
//
// Site passwords: with a keychain the password lives there, the file's
// "Password" stays empty and "Password Keychain Id" names the keychain
// entry. Without one the password is written to "Password" and the file is
// made readable by its owner only. A clear "Password" is always read.

#include "content/file_utils.h"
#include "content/profile_file.h"
#include "content/text_utils.h"
#include "engine/core/engine_observer.h"
#include "engine/project/project.h"
#include "engine/project/project_check.h"
#include "engine/project/project_context.h"
#include "engine/project/project_keys.h"
#include "platform/secret_store.h"

#include <QUuid>

#include <filesystem>

namespace ks {

namespace {

constexpr std::string_view kProject = kProjectSection;
constexpr std::string_view kUrls = kUrlsSection;
constexpr std::string_view kPasswordKeyId = "Password Keychain Id";

std::string SecretKey(const std::string& id)
{
    return "project/" + id;
}

// destination + name, appended in place (GCC 12 warns wrongly on "a + b()").
std::string InFolder(const std::string& folder, std::string_view name)
{
    std::string path = folder;
    path.append(name);
    return path;
}

// Entries of section [URLs] read as plain lines: from the line after
// "[URLs]" up to the end, an empty line or the next section; each entry is
// what follows its first "=".
std::vector<std::string> ReadUrlsSection(std::string_view text)
{
    std::vector<std::string> urls;
    bool inSection = false;
    std::size_t begin = 0;
    while (begin <= text.size()) {
        std::size_t end = FindFirstOf(text, "\r\n", begin);
        const std::string_view line = text.substr(begin, end == std::string_view::npos ? end : end - begin);
        if (!inSection) {
            inSection = line == "[URLs]";
        } else {
            if (line.empty() || line.front() == '[')
                break;
            const std::size_t equals = line.find('=');
            urls.emplace_back(equals == std::string_view::npos ? line : line.substr(equals + 1));
        }
        if (end == std::string_view::npos)
            break;
        begin = end + 1;
        if (text[end] == '\r' && begin < text.size() && text[begin] == '\n')
            ++begin;
    }
    return urls;
}

} // namespace

void TKSTask::ReadProjectFile()
{
    std::string text;
    try {
        text = LoadRawFile(FileName);
    } catch (const TFileError& error) {
        // An unreadable file reads like an empty one: every value its default.
        if (FileExists(FileName))
            PostLog(TLogLevel::Warning, std::string("Cannot read the project file: ") + error.what(), FileName);
    }
    ReadProjectText(text);
}

std::unique_ptr<TKSTask> TKSTask::LoadProject(const std::string& path, std::optional<TProjectProblem>& problem)
{
    problem.reset();
    if (ExtractFileExt(path) != kProjectFileExt || !FileExists(path))
        return nullptr;
    std::string text;
    try {
        text = LoadRawFile(path);
    } catch (const TFileError& error) {
        problem = TProjectProblem { "", std::string("the file cannot be read: ") + error.what() };
        return nullptr;
    }
    problem = CheckProjectText(text, ProjectContext().MyWebsitesFolder());
    if (problem)
        return nullptr;
    auto task = std::make_unique<TKSTask>();
    task->FileName = path;
    task->ReadProjectText(text);
    return task;
}

void TKSTask::ReadProjectText(const std::string& text)
{
    const TProfileFile ini = TProfileFile::FromText(text);

    ReadProjectKeys(ini, *this, ProjectContext().MyWebsitesFolder());

    m_passwordKeyId = ini.ReadString(kProject, kPasswordKeyId, "");
    m_passwordInStore.clear();
    if (Password.empty() && !m_passwordKeyId.empty()) {
        if (std::optional<std::string> secret = ReadSecret(SecretKey(m_passwordKeyId))) {
            Password = *secret;
            m_passwordInStore = *secret;
        }
    }

    URLs = ReadUrlsSection(text);

    if (!Destination.empty()) {
        std::error_code ignored;
        const std::string renameFile
            = std::filesystem::absolute(InFolder(Destination, kRenameListFileName), ignored).generic_string();
        if (FileExists(renameFile)) {
            TQueueLock lock(*this);
            m_queue.RenameList().SetText(LoadRawFile(renameFile));
        }
    }

    Template.TemplateFile = FileName;
    Template.LoadTemplate(ini);

    // A running or scheduled status that the list of active projects does
    // not back up is left over from an earlier run of the program. Idle in
    // memory only: reading never writes, the next save stores it.
    const TProjectStatus status = Status;
    if ((status == TProjectStatus::Scheduled || status == TProjectStatus::Downloading)
        && !ProjectContext().IsActiveProject(FileName))
        Status = TProjectStatus::Idle;
}

void TKSTask::DetachPasswordKey()
{
    m_passwordKeyId.clear();
    m_passwordInStore.clear();
}

void TKSTask::SaveProject()
{
    // The password goes to the keychain when one answers; otherwise into the
    // file, which then only its owner may read.
    std::string filePassword = Password;
    bool clearPassword = false;
    if (!Password.empty()) {
        if (!m_passwordKeyId.empty() && m_passwordInStore == Password) {
            filePassword.clear();
        } else {
            const std::string id = m_passwordKeyId.empty()
                ? QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()
                : m_passwordKeyId;
            if (WriteSecret(SecretKey(id), Password)) {
                m_passwordKeyId = id;
                m_passwordInStore = Password;
                filePassword.clear();
            } else {
                clearPassword = true;
            }
        }
    } else if (!m_passwordKeyId.empty() && !m_passwordInStore.empty() && DeleteSecret(SecretKey(m_passwordKeyId))) {
        // Only a password known to be there is deleted. An entry this process
        // could not read (no keychain, or it did not answer) stays named: it
        // may hold a password that is still wanted.
        m_passwordKeyId.clear();
        m_passwordInStore.clear();
    }

    TProfileFile ini = TProfileFile::FromText("");
    WriteProjectKeys(ini, *this, filePassword);
    if (!m_passwordKeyId.empty())
        ini.WriteString(kProject, kPasswordKeyId, m_passwordKeyId);
    for (std::size_t i = 0; i < URLs.size(); ++i)
        ini.WriteString(kUrls, "URL" + std::to_string(i), URLs[i]);

    {
        TQueueLock lock(*this);
        if (m_queue.RenameList().Count() > 0 && !Destination.empty())
            SaveTextFileAtomic(InFolder(Destination, kRenameListFileName), m_queue.RenameList().Text());
    }

    Template.TemplateFile = FileName;
    Template.SaveTemplate(ini);
    // Rewritten whole from the sections above and renamed into place with
    // the queue file, so a crash or a full disk leaves the old pair or the
    // new one. A password in the file makes it its owner's only.
    const std::string text = ini.Text();
    WriteProjectAndQueue({ FileName, text, clearPassword ? std::optional<unsigned>(0600u) : std::nullopt });

    if (!Destination.empty())
        DeleteFileIfExists(InFolder(Destination, std::string(kReportFolderName) + std::string(kSummaryReportFile)));
}

} // namespace ks
