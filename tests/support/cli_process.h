// tests/support/cli_process.h — running the built kestrow-cli from a test.
//
// The program is found beside the test programs' build folder
// (<build>/cli/kestrow-cli); it inherits the test's environment, so a
// TempApp's folders and settings are its own too.
//
//   const CliResult r = RunCli({"mirror", server.Url("/"), "--quiet"});
//   EXPECT_EQ(r.exitCode, 0) << r.err;
//
// Header only; the test program links Qt Core through the engine library.
#pragma once

#include "engine/app/app_context.h"
#include "platform/app_folders.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <string>
#include <vector>

namespace ks::test {

struct CliResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string CliProgram()
{
    return (std::filesystem::path(ExecutablePath()).parent_path() / ".." / "cli" / "kestrow-cli")
        .lexically_normal()
        .string();
}

inline QStringList CliArguments(const std::vector<std::string>& args)
{
    QStringList list;
    for (const std::string& arg : args)
        list << QString::fromStdString(arg);
    return list;
}

// Runs kestrow-cli to its end (at most timeoutMs).
inline CliResult RunCli(const std::vector<std::string>& args, int timeoutMs = 120000)
{
    QProcess process;
    process.start(QString::fromStdString(CliProgram()), CliArguments(args));
    CliResult result;
    if (!process.waitForStarted(10000)) {
        result.err = "kestrow-cli did not start: " + process.errorString().toStdString();
        return result;
    }
    process.waitForFinished(timeoutMs);
    result.out = process.readAllStandardOutput().toStdString();
    result.err = process.readAllStandardError().toStdString();
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

// The speed settings kestrow-cli reads from the shared settings store: no
// pacing, so a test's runs end quickly.
inline void UseUnpacedCliSettings()
{
    App().Settings().parserSpeed.Set(100);
    App().Settings().parseBatch.Set(0);
    App().Settings().downloadDelayMS.Set(0);
}

} // namespace ks::test
