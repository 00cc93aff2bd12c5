// tests/support/temp_settings.h — a private settings store for one test.
//
// While a TempSettings lives, every QSettings of the process (the product's
// store and any other organization's) reads and writes files below its own
// temporary folder, and XDG_CONFIG_HOME names that folder for code that asks
// QStandardPaths for the config location. Hold one for the whole test, made
// before the code under test creates any QSettings:
//
//   TEST(App, FirstStart) {
//       ks::test::TempSettings settings;
//       ... code under test ...
//       EXPECT_TRUE(std::filesystem::exists(settings.StoreFile()));
//   }
//
// Header only: the shared support library links no Qt; tests that include
// this link Qt through the platform or engine library.
#pragma once

#include "tests/support/temp_world.h"

#include <QDir>
#include <QSettings>
#include <QString>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace ks::test {

class TempSettings {
public:
    TempSettings()
    {
        if (const char* previous = std::getenv("XDG_CONFIG_HOME"))
            m_previousConfigHome = previous;
        std::filesystem::create_directories(ConfigFolder());
        ::setenv("XDG_CONFIG_HOME", ConfigFolder().c_str(), 1);
        // QSettings fixes its folders at first use; setPath moves them for
        // every store made from now on.
        PointStoresAt(QString::fromStdString(ConfigFolder().string()));
    }

    ~TempSettings()
    {
        if (m_previousConfigHome)
            ::setenv("XDG_CONFIG_HOME", m_previousConfigHome->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        // Back to the folder a program would use in this environment.
        PointStoresAt(m_previousConfigHome ? QString::fromStdString(*m_previousConfigHome)
                                           : QDir::homePath() + QStringLiteral("/.config"));
    }

    TempSettings(const TempSettings&) = delete;
    TempSettings& operator=(const TempSettings&) = delete;

    std::filesystem::path ConfigFolder() const { return m_dir.path() / "config"; }
    // The file that holds QSettings(organization, application) meanwhile.
    std::filesystem::path StoreFile(
        const std::string& organization = "Brelant", const std::string& application = "Kestrow 7") const
    {
        return ConfigFolder() / organization / (application + ".conf");
    }

private:
    static void PointStoresAt(const QString& folder)
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
    }

    TempDir m_dir;
    std::optional<std::string> m_previousConfigHome;
};

} // namespace ks::test
