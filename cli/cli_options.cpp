/*
 * Parses the kestrow-cli command line into TCliOptions and writes its help text, both driven by
 * two tables: kOptionTable gives each option's names, argument kind, the commands it belongs to as
 * a bit mask, value name and help line, and kCommands gives each command's name, bit, synopsis and
 * summary. ParseCommandLine takes the first argument as the command, then walks the rest, looking
 * each option up by long or short name, refusing one whose mask lacks the command's bit, and hands
 * its value to Apply for conversion and range checks. CheckPositionals then checks the count of
 * plain arguments, and UsageText reads the same tables, so a row added to kOptionTable is both
 * parsed and listed.
 */
#include "cli/cli_options.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace ks::cli {

// The order of the rows is the order of the Options lines UsageText prints; an option is accepted
// by a command when its mask holds that command's bit, so kEvery, kRunning or kMirror | kRun each
// open an option to several commands at once.
const std::vector<TOptionSpec> kOptionTable {
    { "help", 'h', TArgument::None, kEvery, TOptionId::Help, nullptr, "show this help" },
    { "dest", 'd', TArgument::Text, kMirror, TOptionId::Dest, "DIR",
        "folder that receives the site (default: the sites folder + the project name)" },
    { "template", 't', TArgument::Text, kMirror, TOptionId::Template, "NAME|FILE",
        "template by name (see 'list --templates') or a .ktpl file (default: the first template)" },
    { "name", 'n', TArgument::Text, kMirror, TOptionId::Name, "NAME", "project name (default: made from the address)" },
    { "depth", 0, TArgument::Number, kMirror, TOptionId::Depth, "N", "link levels to follow (-1: every level)" },
    { "connections", 'c', TArgument::Number, kRunning, TOptionId::Connections, "N",
        "simultaneous connections, for this run only" },
    { "delay", 0, TArgument::Number, kRunning, TOptionId::Delay, "MS",
        "pause between dispatch cycles in milliseconds, for this run only" },
    { "parse-batch", 0, TArgument::Number, kRunning, TOptionId::ParseBatch, "N",
        "pages parsed per turn (0: every page waiting, parsing unpaced), for this run only" },
    { "low-speed", 0, TArgument::Number, kRunning, TOptionId::LowSpeed, "BYTES",
        "end a transfer that stays below BYTES a second for the idle time-out (setting \"Low Speed Limit\", "
        "default 1000; 0: only one with no byte), for this run only" },
    { "max-time", 0, TArgument::Number, kRunning, TOptionId::MaxTime, "SECONDS",
        "longest one transfer may take (setting \"Transfer Time Limit\", default 3600; 0: no limit), "
        "for this run only" },
    { "ca-file", 0, TArgument::Text, kRunning, TOptionId::CaFile, "FILE",
        "also trust the certificate authorities (or self-signed certificates) in this PEM file, for this run "
        "only (setting \"CA File\")" },
    { "no-verify", 0, TArgument::None, kMirror | kRun, TOptionId::NoVerify, nullptr,
        "do not verify the site's certificates: stored in the project, and said by status, the log and the report" },
    { "cookies", 0, TArgument::Text, kMirror | kRun, TOptionId::Cookies, "FILE",
        "log in with the cookies of this Netscape cookies.txt: kept as the project's session (its own file, "
        "owner-only), renewed by each run; addresses that would log out are not fetched" },
    { "save-cookies", 0, TArgument::Text, kMirror | kRun, TOptionId::SaveCookies, "FILE",
        "write the run's cookies (Netscape format, owner-only) to FILE when it ends" },
    { "render", 0, TArgument::None, kMirror | kRun, TOptionId::Render, nullptr,
        "render each page with its scripts (an off-screen browser engine) before it is stored: stored in the "
        "project" },
    { "method", 'm', TArgument::Text, kRun, TOptionId::Method, "new|resume|update|recover",
        "how the run starts (default: resume when bytes were received, else new)" },
    { "quiet", 'q', TArgument::None, kRunning, TOptionId::Quiet, nullptr, "no progress output" },
    { "verbose", 'v', TArgument::None, kEvery, TOptionId::Verbose, nullptr,
        "print the engine's whole log (default: its warnings and errors only)" },
    { "templates", 0, TArgument::None, kList, TOptionId::Templates, nullptr,
        "list the templates instead of the projects" },
    { "csv", 0, TArgument::None, kReport, TOptionId::Csv, nullptr, "print the summary file as written (CSV)" },
    { "zip", 0, TArgument::None, kExport, TOptionId::Zip, nullptr,
        "write the stored site as a Zip archive beside the site folder" },
    { "chm", 0, TArgument::None, kExport, TOptionId::Chm, nullptr,
        "compile the stored site into an HTML Help file (.chm) in the site folder" },
};

namespace {

// bit is tested against each option's commands mask; synopsis heads one command's usage text and
// summary is its line in the general listing, capitalised there.
struct TCommandInfo {
    TCommand command;
    const char* name;
    unsigned bit;
    const char* synopsis;
    const char* summary;
};

// The general usage lists the commands in this order, and both the command word and "help COMMAND"
// are matched against these names.
constexpr TCommandInfo kCommands[] = {
    { TCommand::Mirror, "mirror", kMirror, "mirror URL [OPTIONS]",
        "create a project for URL and copy the site now; Ctrl+C stops it resumably" },
    { TCommand::Run, "run", kRun, "run PROJECT [OPTIONS]",
        "run a project (a .kprj file, or a name in the projects folder) to completion" },
    { TCommand::List, "list", kList, "list [--templates]", "list the projects (or the templates)" },
    { TCommand::Status, "status", kStatus, "status PROJECT", "show a project's state and counters" },
    { TCommand::Schedule, "schedule", kSchedule, "schedule [OPTIONS]",
        "start due projects one after another until interrupted" },
    { TCommand::Report, "report", kReport, "report PROJECT [--csv]",
        "write the project's reports into its _Reports folder and print the summary" },
    { TCommand::Export, "export", kExport, "export PROJECT --zip|--chm",
        "export the stored site as a Zip archive or an HTML Help file" },
};

// A linear search that returns nullptr for TCommand::None, which has no row; CommandName and
// UsageText read that nullptr as "no command".
const TCommandInfo* InfoOf(TCommand command)
{
    for (const TCommandInfo& info : kCommands)
        if (info.command == command)
            return &info;
    return nullptr;
}

// Empty text is refused before strtol, which would otherwise return 0 for it with no error set.
std::optional<int> WholeNumber(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    // strtol sets errno only on failure (ERANGE beyond long), so it is cleared first to tell a
    // stale value from a new one.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // *end must be the terminator, so "12x" is refused; strtol skips leading blanks and takes a
    // sign, so " 12" and "+5" pass. The INT bounds matter where long is wider: "3000000000" fits a
    // 64-bit long but is refused here.
    if (errno != 0 || *end != '\0' || value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<TRunMethodChoice> MethodOf(const std::string& text)
{
    if (text == "new")
        return TRunMethodChoice::New;
    if (text == "resume")
        return TRunMethodChoice::Resume;
    if (text == "update")
        return TRunMethodChoice::Update;
    if (text == "recover")
        return TRunMethodChoice::Recover;
    return std::nullopt;
}

const TOptionSpec* FindLong(const std::string& name)
{
    for (const TOptionSpec& spec : kOptionTable)
        if (name == spec.longName)
            return &spec;
    return nullptr;
}

// Rows with shortName 0 have no short form and are skipped.
const TOptionSpec* FindShort(char name)
{
    for (const TOptionSpec& spec : kOptionTable)
        if (spec.shortName != 0 && spec.shortName == name)
            return &spec;
    return nullptr;
}

// Stores one option's value; a message on a bad value.
std::string Apply(const TOptionSpec& spec, const std::string& value, TCliOptions& options)
{
    // Number options are converted once here, before the switch, so each Number case below may
    // dereference number; for Text and None options it stays empty.
    std::optional<int> number;
    if (spec.argument == TArgument::Number) {
        number = WholeNumber(value);
        if (!number)
            return std::string("--") + spec.longName + " needs a whole number, not \"" + value + "\"";
    }
    switch (spec.id) {
    case TOptionId::Help:
        options.help = true;
        break;
    case TOptionId::Quiet:
        options.quiet = true;
        break;
    case TOptionId::Verbose:
        options.verbose = true;
        break;
    case TOptionId::Templates:
        options.templates = true;
        break;
    case TOptionId::Csv:
        options.csv = true;
        break;
    case TOptionId::Zip:
        options.zip = true;
        break;
    case TOptionId::NoVerify:
        options.noVerify = true;
        break;
    case TOptionId::Render:
        options.render = true;
        break;
    case TOptionId::Chm:
        options.chm = true;
        break;
    case TOptionId::Dest:
        options.dest = value;
        break;
    case TOptionId::Template:
        options.templateName = value;
        break;
    case TOptionId::Name:
        options.name = value;
        break;
    case TOptionId::Depth:
        // -1 is the one negative depth accepted: it stands for every level, as the table's help
        // says.
        if (*number < -1)
            return "--depth must be -1 (every level) or more";
        options.depth = number;
        break;
    case TOptionId::Connections:
        if (*number < 1 || *number > 100)
            return "--connections must be between 1 and 100";
        options.connections = number;
        break;
    case TOptionId::Delay:
        if (*number < 0)
            return "--delay cannot be negative";
        options.delayMs = number;
        break;
    case TOptionId::ParseBatch:
        if (*number < 0)
            return "--parse-batch cannot be negative";
        options.parseBatch = number;
        break;
    case TOptionId::CaFile:
        // The error_code overload does not throw: a missing path, a folder or one that cannot be
        // examined all give false and the same message.
        if (std::error_code error; !std::filesystem::is_regular_file(value, error))
            return "--ca-file names no file: " + value;
        options.caFile = value;
        break;
    case TOptionId::Cookies:
        if (std::error_code error; !std::filesystem::is_regular_file(value, error))
            return "--cookies names no file: " + value;
        options.cookies = value;
        break;
    // Only emptiness is checked: the file is written when the run ends, so it need not exist yet.
    case TOptionId::SaveCookies:
        if (value.empty())
            return "--save-cookies needs a file";
        options.saveCookies = value;
        break;
    case TOptionId::LowSpeed:
        if (*number < 0)
            return "--low-speed cannot be negative";
        options.lowSpeedLimit = number;
        break;
    case TOptionId::MaxTime:
        if (*number < 0)
            return "--max-time cannot be negative";
        options.transferTimeLimit = number;
        break;
    case TOptionId::Method: {
        const auto method = MethodOf(value);
        if (!method)
            return "--method must be new, resume, update or recover, not \"" + value + "\"";
        options.method = *method;
        break;
    }
    }
    // An empty string means the value was accepted; ParseCommandLine stops at the first non-empty
    // one.
    return {};
}

std::string CheckPositionals(const TCliOptions& options)
{
    const std::size_t count = options.positional.size();
    switch (options.command) {
    case TCommand::Mirror:
        return count == 1 ? std::string() : "mirror needs exactly one address";
    case TCommand::Export:
        // zip == chm holds both when neither is given and when both are, so export needs exactly
        // one of them before its project count is checked.
        if (options.zip == options.chm)
            return "export needs one of --zip and --chm";
        [[fallthrough]];
    case TCommand::Run:
    case TCommand::Status:
    case TCommand::Report:
        return count == 1 ? std::string() : std::string(CommandName(options.command)) + " needs exactly one project";
    case TCommand::List:
    case TCommand::Schedule:
        return count == 0 ? std::string() : "unexpected argument \"" + options.positional.front() + "\"";
    case TCommand::None:
        break;
    }
    return {};
}

} // namespace

// The empty name for TCommand::None lets UsageError print "kestrow-cli --help" with no command
// word.
const char* CommandName(TCommand command)
{
    const TCommandInfo* info = InfoOf(command);
    return info ? info->name : "";
}

TParsedCommandLine ParseCommandLine(const std::vector<std::string>& args)
{
    TParsedCommandLine parsed;
    TCliOptions& options = parsed.options;
    // No arguments leaves command None with no error; what that means is up to the caller.
    if (args.empty())
        return parsed;
    const std::string& first = args.front();
    // "help run" selects run so its own usage is shown; an unknown word after help leaves command
    // None, which gives the general usage, and any further words are ignored.
    if (first == "--help" || first == "-h" || first == "help") {
        options.help = true;
        if (first == "help" && args.size() > 1)
            for (const TCommandInfo& info : kCommands)
                if (args[1] == info.name)
                    options.command = info.command;
        return parsed;
    }
    if (first == "--version") {
        options.version = true;
        return parsed;
    }
    // The command must come first: "--quiet run" fails here as an unknown command.
    for (const TCommandInfo& info : kCommands)
        if (first == info.name)
            options.command = info.command;
    if (options.command == TCommand::None) {
        parsed.error = "unknown command \"" + first + "\"";
        return parsed;
    }
    // Cannot be null: the command was just taken from a kCommands row.
    const unsigned commandBit = InfoOf(options.command)->bit;

    bool onlyPositionals = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A single character such as "-", or anything not starting with '-', is a plain argument;
        // after "--" every argument is one.
        if (onlyPositionals || arg.size() < 2 || arg[0] != '-') {
            options.positional.push_back(arg);
            continue;
        }
        if (arg == "--") {
            onlyPositionals = true;
            continue;
        }
        const TOptionSpec* spec = nullptr;
        std::optional<std::string> inlineValue;
        // "--depth=3" looks up "depth" with inline value "3"; "--depth" alone passes npos and
        // takes the whole rest as the name.
        if (arg[1] == '-') {
            const std::size_t equals = arg.find('=');
            spec = FindLong(arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2));
            if (equals != std::string::npos)
                inlineValue = arg.substr(equals + 1);
        } else if (arg.size() == 2) {
            spec = FindShort(arg[1]);
        } else if (arg[1] >= '0' && arg[1] <= '9') {
            options.positional.push_back(arg); // a negative number where an argument goes
            continue;
        }
        // An option that exists but not for this command gets the same "unknown option" message as
        // one that does not exist.
        if (!spec || (spec->commands & commandBit) == 0) {
            parsed.error = "unknown option \"" + arg + "\" for " + CommandName(options.command);
            return parsed;
        }
        std::string value;
        if (spec->argument == TArgument::None) {
            if (inlineValue) {
                parsed.error = std::string("--") + spec->longName + " takes no value";
                return parsed;
            }
        } else if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            parsed.error = std::string("--") + spec->longName + " needs a value";
            return parsed;
        }
        // Numbers and ranges are checked as each option is met, so the first bad value ends
        // parsing with its message.
        parsed.error = Apply(*spec, value, options);
        if (!parsed.error.empty())
            return parsed;
    }
    // With --help the plain arguments are not counted, so "run --help" works without a project.
    if (!options.help)
        parsed.error = CheckPositionals(options);
    return parsed;
}

std::string UsageText(TCommand command)
{
    std::string text;
    const TCommandInfo* info = InfoOf(command);
    if (!info) {
        text += "Usage: kestrow-cli COMMAND [OPTIONS]\n\n";
        text += "Copies websites to the local disk, with the projects, settings and folders of the\n";
        text += "Kestrow desktop program.\n\nCommands:\n";
        for (const TCommandInfo& each : kCommands) {
            std::string line = std::string("  ") + each.name;
            // Names are padded to column 12 so the summaries line up: "  mirror" has 8 characters
            // and gets 4 spaces.
            line.resize(12, ' ');
            text += line + each.summary + "\n";
        }
        text += "\n  --help      show this help ('kestrow-cli COMMAND --help' for a command)\n";
        text += "  --version   show the program's version\n";
        text += "\nExit status: 0 done, 1 failure, 2 usage error, 3 finished with failed items,\n";
        text += "130 interrupted (the project is saved and can be resumed).\n";
        return text;
    }
    std::string summary = info->summary;
    // Only an ASCII lower-case first letter is raised: "create a project…" becomes "Create a
    // project…".
    if (!summary.empty() && summary[0] >= 'a' && summary[0] <= 'z')
        summary[0] = static_cast<char>(summary[0] - 'a' + 'A');
    text += std::string("Usage: kestrow-cli ") + info->synopsis + "\n\n";
    text += summary + ".\n\nOptions:\n";
    for (const TOptionSpec& spec : kOptionTable) {
        if ((spec.commands & info->bit) == 0)
            continue;
        std::string line = "  ";
        // Options with no short letter get four spaces, the width of "-d, ", so all long names
        // start in one column.
        line += spec.shortName != 0 ? std::string("-") + spec.shortName + ", " : std::string("    ");
        line += std::string("--") + spec.longName;
        if (spec.valueName)
            line += std::string(" ") + spec.valueName;
        // Help starts at column 36: "  -d, --dest DIR" (16 characters) is padded to it, while a
        // longer line ends there and its help goes on the next line, indented 36.
        if (line.size() < 36)
            line.resize(36, ' ');
        else
            line += "\n" + std::string(36, ' ');
        text += line + spec.help + "\n";
    }
    return text;
}

} // namespace ks::cli
