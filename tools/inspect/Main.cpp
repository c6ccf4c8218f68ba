#include "tools/inspect/Command.h"

#include <cstdio>
#include <exception>
#include <string>

namespace spw::inspect {

namespace {
std::vector<Command>& registry() {
    static std::vector<Command> list;
    return list;
}

void printUsage(std::FILE* out) {
    std::fputs("usage:\n", out);
    for (const Command& c : commands())
        std::fprintf(out, "  spinwright-inspect %s %s\n", c.name, c.usage);
    std::fputs("  spinwright-inspect help COMMAND\n"
               "  spinwright-inspect --help | --version\n"
               "Colours are #RRGGBB or 0xBBGGRR; rectangles are L,T,R,B.\n",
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
