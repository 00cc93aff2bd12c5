// cli/cli_options.h — kestrow-cli's command line: one table of options
// (kOptionTable) and the one struct the parser fills (TCliOptions).
//
//   kestrow-cli mirror http://example.com/ --dest /tmp/site --depth 2
//   → command Mirror, positional {"http://example.com/"}, dest "/tmp/site", depth 2
//
//   TParsedCommandLine parsed = ParseCommandLine({"mirror", "--depth", "x"});
//   parsed.error == "--depth needs a whole number, not \"x\""   (exit 2)
//
// An option is accepted only by the commands its table row names; "--help"
// by every command. "--name=value" and "--name value" are both accepted.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ks::cli {

enum class TCommand { None, Mirror, Run, List, Status, Schedule, Report, Export };

// Commands as a bit set, for the table.
enum TCommandBit : unsigned {
    kMirror = 1u << 0,
    kRun = 1u << 1,
    kList = 1u << 2,
    kStatus = 1u << 3,
    kSchedule = 1u << 4,
    kReport = 1u << 5,
    kExport = 1u << 6,
    kRunning = kMirror | kRun | kSchedule, // commands that download
    kEvery = kMirror | kRun | kList | kStatus | kSchedule | kReport | kExport,
};

enum class TOptionId {
    Help,
    Verbose,
    Dest,
    Template,
    Name,
    Depth,
    Connections,
    LowSpeed,
    CaFile,
    NoVerify,
    Render,
    MaxTime,
    Delay,
    ParseBatch,
    Method,
    Quiet,
    Templates,
    Csv,
    Zip,
    Chm,
    Cookies,
    SaveCookies
};

enum class TArgument { None, Text, Number };

struct TOptionSpec {
    const char* longName; // without "--"
    char shortName; // 0: none
    TArgument argument;
    unsigned commands; // TCommandBit set
    TOptionId id;
    const char* valueName; // for the help text
    const char* help;
};

extern const std::vector<TOptionSpec> kOptionTable;

// How a run prepares its queue: the project's run methods.
enum class TRunMethodChoice { Default, New, Resume, Update, Recover };

struct TCliOptions {
    TCommand command = TCommand::None;
    std::vector<std::string> positional;
    bool help = false;
    bool version = false;
    bool quiet = false;
    bool verbose = false; // the engine's log at every level, not only warnings and errors
    bool templates = false; // list: the templates instead of the projects
    bool csv = false; // report: print the summary file as written
    bool zip = false; // export
    bool chm = false; // export
    std::string dest; // mirror
    std::string templateName; // mirror: a name from the templates folder, or a file
    std::string name; // mirror: the project's name
    std::optional<int> depth; // mirror: link levels (-1 every level)
    std::optional<int> connections; // download commands: for this run only
    std::optional<int> delayMs;
    std::optional<int> lowSpeedLimit; // bytes a second
    std::optional<int> transferTimeLimit; // seconds
    std::optional<std::string> caFile;
    bool noVerify = false; // stored in the project
    bool render = false; // stored in the project
    std::optional<int> parseBatch;
    std::string cookies; // mirror, run: a Netscape cookie file taken as the project's session
    std::string saveCookies; // mirror, run: where the run's cookies are written at its end
    TRunMethodChoice method = TRunMethodChoice::Default;
};

struct TParsedCommandLine {
    TCliOptions options;
    std::string error; // a usage error: the message, without program name
};

// Parses the arguments after the program name.
TParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

const char* CommandName(TCommand command);
// The usage text of one command (None: the overview of every command).
std::string UsageText(TCommand command);

} // namespace ks::cli
