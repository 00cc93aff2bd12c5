/*
 * Locates the program's fixed folders. DataFolder tries an environment variable, then places
 * relative to the running executable (found through /proc/self/exe), then a compiled-in source
 * folder, and finally falls back to the installed place even when it is absent. RunsInstalled
 * repeats only the installed-place test. The user folders come from Qt's standard locations, with
 * home-based defaults. Every folder result passes through WithSlash, so a non-empty one ends in
 * "/".
 */
#include "platform/app_folders.h"

#include <QDir>
#include <QStandardPaths>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace ks {

namespace {

namespace fs = std::filesystem;

std::string WithSlash(std::string path)
{
    // Empty stays empty, so a failed lookup never turns into the root "/".
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

std::string FromQt(const QString& text)
{
    return text.toStdString();
}

bool IsDirectory(const fs::path& path)
{
    std::error_code error;
    return fs::is_directory(path, error);
}

bool LooksLikeDataFolder(const fs::path& folder)
{
    std::error_code error;
    // Any one marker suffices; a file-system error counts as absent.
    return fs::exists(folder / "ftypes.ini", error) || fs::exists(folder / "parser.ini", error)
        || IsDirectory(folder / "Templates");
}

// The source tree's "data" folder: the build folder is the checkout's child
// (checkout/build-x/cli/kestrow-cli) or a sibling, so a few levels suffice.
std::string SourceDataFolderAbove(const fs::path& exeFolder)
{
    fs::path folder = exeFolder;
    // From /src/k/build-x/cli it tries cli/data, build-x/data, then k/data, and returns
    // "/src/k/data/" if that one qualifies; it checks at most five folders and stops early at the
    // root.
    for (int level = 0; level < 5 && !folder.empty(); ++level) {
        if (LooksLikeDataFolder(folder / "data"))
            return WithSlash((folder / "data").lexically_normal().generic_string());
        if (!folder.has_parent_path() || folder.parent_path() == folder)
            break;
        folder = folder.parent_path();
    }
    return {};
}

} // namespace

std::string ExecutablePath()
{
    std::error_code error;
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : exe.generic_string();
}

std::string DataFolder()
{
    // A variable that is set but empty is ignored.
    if (const char* fromEnvironment = std::getenv("KESTROW_DATA_DIR"); fromEnvironment && *fromEnvironment)
        return WithSlash(fromEnvironment);
    const std::string exe = ExecutablePath();
    if (exe.empty())
        return {};
    const fs::path exeFolder = fs::path(exe).parent_path();
    // lexically_normal removes the "..": /usr/bin/../share/kestrow becomes /usr/share/kestrow.
    const fs::path installed = (exeFolder / ".." / "share" / "kestrow").lexically_normal();
    if (IsDirectory(installed))
        return WithSlash(installed.generic_string());
    if (std::string source = SourceDataFolderAbove(exeFolder); !source.empty())
        return source;
    // A build folder anywhere else still finds the checkout it was built from.
    if (const fs::path configured = KESTROW_SOURCE_DATA_DIR; LooksLikeDataFolder(configured))
        return WithSlash(configured.lexically_normal().generic_string());
    // Reached when nothing else qualified; the folder may not exist.
    return WithSlash(installed.generic_string());
}

bool RunsInstalled()
{
    const std::string exe = ExecutablePath();
    return !exe.empty() && IsDirectory((fs::path(exe).parent_path() / ".." / "share" / "kestrow").lexically_normal());
}

std::string DocumentsFolder()
{
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty())
        documents = QDir::homePath() + QStringLiteral("/Documents");
    return WithSlash(FromQt(documents));
}

std::string HomeFolder()
{
    return WithSlash(FromQt(QDir::homePath()));
}

std::string UserConfigFolder()
{
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return WithSlash(FromQt(config)) + "Brelant/Kestrow 7/";
}

} // namespace ks
