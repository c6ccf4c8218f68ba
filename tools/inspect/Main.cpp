#include "tools/inspect/Command.h"

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

namespace spw::inspect {

namespace {
std::vector<Command>& registry() {
    static std::vector<Command> list;
    return list;
}

// Each command's usage line with what it does under it, indented.
void printUsage(std::FILE* out) {
    std::fputs("spinwright-inspect runs Spinwright's vision on screenshots and picture files, and "
               "looks at\nthe real desktop as the program does: to find out why the game is not "
               "found, to read\nnumbers, to make template packs.\n\nusage:\n",
               out);
    for (const Command& c : commands()) {
        std::fprintf(out, "  spinwright-inspect %s %s\n", c.name, c.usage);
        for (std::string_view summary = c.summary; !summary.empty();) {
            const std::size_t end = summary.find('\n');
            const std::string_view line = summary.substr(0, end);
            std::fprintf(out, "      %.*s\n", static_cast<int>(line.size()), line.data());
            summary.remove_prefix(end == std::string_view::npos ? summary.size() : end + 1);
        }
    }
    std::fputs("  spinwright-inspect help COMMAND\n"
               "  spinwright-inspect --help | --version\n"
               "\nColours are #RRGGBB or 0xBBGGRR; rectangles are L,T,R,B; pictures are BMP or "
               "PNG files of at\nmost 16384 pixels a side. Exit status 0 on success, 1 when "
               "pack check finds the pack\nunusable, 2 for bad arguments or an unreadable or "
               "unwritable file.\nThe manual page says more: man spinwright-inspect\n",
               out);
}
} // namespace

CommandRegistration::CommandRegistration(Command command) {
    registry().push_back(command);
}

const std::vector<Command>& commands() {
    return registry();
}

} // namespace spw::inspect

namespace {

#ifndef SPW_VERSION
#define SPW_VERSION "unknown"
#endif

const spw::inspect::Command* commandNamed(const std::string& name) {
    for (const spw::inspect::Command& c : spw::inspect::commands())
        if (name == c.name)
            return &c;
    return nullptr;
}

void printCommandHelp(const spw::inspect::Command& c) {
    std::printf("usage: spinwright-inspect %s %s\n\n%s", c.name, c.usage, c.summary);
}

bool isHelpWord(const std::string& word) {
    return word == "--help" || word == "-h";
}

} // namespace

int main(int argc, char** argv) {
    using namespace spw::inspect;
    if (argc < 2) {
        printUsage(stderr);
        return 2;
    }
    const std::string first = argv[1];
    if (isHelpWord(first) || (first == "help" && argc == 2)) {
        printUsage(stdout);
        return 0;
    }
    if (first == "--version" || first == "-v") {
        std::puts("spinwright-inspect " SPW_VERSION);
        return 0;
    }
    // help COMMAND, and COMMAND --help
    if ((first == "help" && argc == 3) || (argc == 3 && isHelpWord(argv[2]))) {
        const std::string name = first == "help" ? argv[2] : first;
        if (const Command* c = commandNamed(name)) {
            printCommandHelp(*c);
            return 0;
        }
        std::fprintf(stderr,
                     "spinwright-inspect: unknown command '%s' (spinwright-inspect --help lists "
                     "them)\n",
                     name.c_str());
        return 2;
    }
    if (first == "help") {
        std::fputs("spinwright-inspect help: takes one command name\n", stderr);
        return 2;
    }
    if (first.starts_with('-')) {
        std::fprintf(stderr,
                     "spinwright-inspect: unknown option '%s' (spinwright-inspect --help lists "
                     "the commands)\n",
                     first.c_str());
        return 2;
    }
    if (const Command* c = commandNamed(first)) {
        try {
            return c->run(std::vector<std::string>(argv + 2, argv + argc));
        } catch (const UsageError& e) {
            std::fprintf(stderr, "spinwright-inspect %s: %s\nusage: spinwright-inspect %s %s\n",
                         c->name, e.what(), c->name, c->usage);
        } catch (const InputError& e) {
            std::fprintf(stderr, "spinwright-inspect %s: %s\n", c->name, e.what());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "spinwright-inspect %s: %s\n", c->name, e.what());
        }
        return 2;
    }
    std::fprintf(
        stderr, "spinwright-inspect: unknown command '%s' (spinwright-inspect --help lists them)\n",
        argv[1]);
    return 2;
}
