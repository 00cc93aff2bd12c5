// Where the program finds its delivered data and the user's folders.

#include "platform/app_folders.h"
#include "tests/support/temp_world.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace ks {
namespace {

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value)
        : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(AppFolders, DataFolderComesFromTheEnvironmentFirst)
{
    ScopedEnv data("KESTROW_DATA_DIR", "/opt/kestrow-data");
    EXPECT_EQ(DataFolder(), "/opt/kestrow-data/");
}

TEST(AppFolders, WithoutTheEnvironmentTheBuildFindsTheSourceData)
{
    // The test program lies in a build folder inside the checkout, where no
    // share/kestrow exists: the checkout's data/ is found above it.
    ScopedEnv data("KESTROW_DATA_DIR", nullptr);
    EXPECT_EQ(DataFolder(), std::string(KESTROW_DATA_DIR_FOR_TESTS) + "/");
    EXPECT_FALSE(ExecutablePath().empty());
    EXPECT_FALSE(RunsInstalled()) << "a program in its build folder";
    // The environment names the data, not where the program is installed.
    ScopedEnv elsewhere("KESTROW_DATA_DIR", "/opt/kestrow-data");
    EXPECT_FALSE(RunsInstalled());
}

TEST(AppFolders, UserFoldersFollowHomeAndXdg)
{
    test::TempDir dir;
    const std::string home = dir.file("home");
    const std::string config = dir.file("config");
    ScopedEnv homeEnv("HOME", home.c_str());
    ScopedEnv configEnv("XDG_CONFIG_HOME", config.c_str());
    EXPECT_EQ(HomeFolder(), home + "/");
    EXPECT_EQ(DocumentsFolder(), home + "/Documents/");
    EXPECT_EQ(UserConfigFolder(), config + "/Brelant/Kestrow 7/");

    test::WriteBytes(dir.path() / "config" / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Papiere\"\n");
    EXPECT_EQ(DocumentsFolder(), home + "/Papiere/") << "the user's own documents folder";
}

} // namespace
} // namespace ks
