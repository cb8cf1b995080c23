/*
 * Parses the self-extractor's arguments into a CommandLine: help, blocking the post-extraction
 * command, a forced destination, allowed name patterns, and at most one bundle path when the
 * program takes one. Arguments are read in order. Parsing stops at the first refused one, which
 * leaves its message in line.error and keeps what was read before it. usageText returns the help
 * text for the same two cases.
 */
#include "command_line.h"

#include "utf8_path.h"

#include <string_view>

namespace corvalen::sfx::wizard {

namespace {

constexpr std::string_view kForceDestination = "--force-destination=";
constexpr std::string_view kAllow = "--allow=";
constexpr std::string_view kNoCommand = "--no-command";
constexpr std::string_view kHelp = "--help";

bool startsWith(std::string_view text, std::string_view prefix) {
    // substr clamps to the text's length, so text shorter than the prefix simply compares unequal.
    return text.substr(0, prefix.size()) == prefix;
}

// Reads one argument into `line`; false with line.error set when it is refused.
bool readArgument(const std::string& argument, bool takesBundlePath, CommandLine& line) {
    const std::string_view arg = argument;
    if (arg == kHelp) {
        line.helpWanted = true;
    } else if (arg == kNoCommand) {
        line.policy.runCommand = false;
    } else if (startsWith(arg, kForceDestination)) {
        // The folder is everything after the '='; "--force-destination=out" gives "out".
        const std::string_view folder = arg.substr(kForceDestination.size());
        if (folder.empty())
            line.error = "--force-destination needs a folder: --force-destination=FOLDER";
        else if (line.policy.forcedDestination)
            line.error = "--force-destination is given twice";
        else
            line.policy.forcedDestination = pathFromUtf8(std::string(folder));
    } else if (startsWith(arg, kAllow)) {
        const std::string_view pattern = arg.substr(kAllow.size());
        if (pattern.empty())
            line.error = "--allow needs a file name pattern: --allow=PATTERN";
        else
            line.policy.allowedNames.emplace_back(pattern);
    } else if (arg.size() > 1 && arg.front() == '-') {
        line.error = "unknown option " + argument;
    } else if (!takesBundlePath) {
        line.error = "this program extracts its own archive and takes no file: " + argument;
    } else if (line.bundle) {
        // Only the first bundle path is kept; a second one is an error.
        line.error = "one bundle at a time: " + argument;
    } else {
        line.bundle = argument;
    }
    // The result is true while no error has been set.
    return line.error.empty();
}

} // namespace

CommandLine readCommandLine(const std::vector<std::string>& arguments, bool takesBundlePath) {
    CommandLine line;
    for (const std::string& argument : arguments) {
        if (!readArgument(argument, takesBundlePath, line))
            break;
    }
    return line;
}

std::string usageText(bool takesBundlePath) {
    // The first text is for a program that accepts a bundle path, the second for one that only
    // extracts its own archive.
    std::string text = takesBundlePath ? "Usage: Snapcrate [OPTION]... [BUNDLE]\n"
                                         "Extracts the archive of BUNDLE (a bundle made with any stub),\n"
                                         "or the one appended to this program.\n"
                                       : "Usage: Snapcrate [OPTION]...\n"
                                         "Extracts the archive appended to this program.\n";
    text += "\n"
            "  --force-destination=FOLDER  extract into FOLDER (made when missing), whatever folder the\n"
            "                              archive names; no wizard and no question is shown, and\n"
            "                              nothing is written through a link inside FOLDER\n"
            "  --allow=PATTERN             write only files whose name (without folders) matches\n"
            "                              PATTERN (* and ?, either case); may be repeated; other\n"
            "                              entries and folder entries are left out\n"
            "  --no-command                never open the archive's post-extraction command\n"
            "  --help                      show this text\n"
            "\n"
            "Exit status: 0 every entry written (entries left out by --allow count as done),\n"
            "1 no archive, 2 an entry refused or failed or the archive damaged, 3 cancelled,\n"
            "4 the command line is wrong.\n";
    return text;
}

} // namespace corvalen::sfx::wizard
