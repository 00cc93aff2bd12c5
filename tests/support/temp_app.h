// tests/support/temp_app.h — an application context in a private world: for
// engine tests.
//
// While a TempApp lives, HOME, the XDG config folder and so the documents
// folder, the projects folder and the default sites folder lie below its
// temporary folder; settings go to a private store (TempSettings); the data
// folder is the source tree's data/ (or one the test names); the system
// keychain is never touched (KESTROW_NO_KEYCHAIN). Everything is restored
// when it goes.
//
//   TEST(Project, SavesIntoProjectsFolder) {
//       ks::test::TempApp world;                 // starts a TKSApp
//       auto file = world.ProjectsFolder() + "General/site.kprj";
//       ...
//   }
//
//   ks::test::TempApp world(ks::test::TempApp::Later);
//   world.WriteFile(...);                       // prepare a "previous run"
//   world.Start();                              // then construct the context
//   world.Restart();                            // a second program start
//
// Header only: the shared support library links neither Qt nor the engine.
#pragma once

#include "engine/app/app_context.h"
#include "tests/support/temp_settings.h"
#include "tests/support/temp_world.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace ks::test {

class TempApp {
public:
    enum StartWhen { Now, Later };

    // dataFolder empty: the source tree's data/.
    explicit TempApp(StartWhen when = Now, const std::string& dataFolder = {})
    {
        std::filesystem::create_directories(m_dir.path() / "home" / "Documents");
        SetEnv("HOME", (m_dir.path() / "home").string());
        SetEnv("KESTROW_DATA_DIR", dataFolder.empty() ? std::string(KESTROW_DATA_DIR_FOR_TESTS) : dataFolder);
        SetEnv("KESTROW_NO_KEYCHAIN", "1");
        if (when == Now)
            Start();
    }

    ~TempApp()
    {
        Stop();
        for (const auto& [name, value] : m_savedEnv) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }

    TempApp(const TempApp&) = delete;
    TempApp& operator=(const TempApp&) = delete;

    void Start() { m_app = std::make_unique<TKSApp>(); }
    void Stop() { m_app.reset(); }
    // Frees the context and makes a new one: the program started again.
    void Restart()
    {
        Stop();
        Start();
    }

    TKSApp& app() { return *m_app; }
    const TempSettings& settings() const { return m_settings; }
    const TempDir& dir() const { return m_dir; }

    std::string Home() const { return (m_dir.path() / "home").generic_string() + "/"; }
    std::string Documents() const { return Home() + "Documents/"; }
    std::string ProjectsFolder() const { return Documents() + "我的 Kestrow 方案/"; }
    std::string SitesFolder() const { return Documents() + "我的 Kestrow 站点/"; }
    // A path below the temporary folder, "/" separated.
    std::string Path(const std::string& relative) const { return m_dir.file(relative); }

private:
    void SetEnv(const std::string& name, const std::string& value)
    {
        if (!m_savedEnv.count(name)) {
            const char* old = std::getenv(name.c_str());
            m_savedEnv[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        ::setenv(name.c_str(), value.c_str(), 1);
    }

    TempDir m_dir;
    TempSettings m_settings;
    std::map<std::string, std::optional<std::string>> m_savedEnv;
    std::unique_ptr<TKSApp> m_app;
};

} // namespace ks::test
