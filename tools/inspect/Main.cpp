#include "tools/inspect/Command.h"

#include <cstdio>
#include <cstring>
#include <exception>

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
    std::fputs("Colours are #RRGGBB or 0xBBGGRR; rectangles are L,T,R,B.\n", out);
}
} // namespace

CommandRegistration::CommandRegistration(Command command) {
    registry().push_back(command);
}

const std::vector<Command>& commands() {
    return registry();
}

} // namespace spw::inspect

int main(int argc, char** argv) {
    using namespace spw::inspect;
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "help") == 0) {
        printUsage(argc < 2 ? stderr : stdout);
        return argc < 2 ? 2 : 0;
    }
    for (const Command& c : commands()) {
        if (c.name != std::string(argv[1]))
            continue;
        try {
            return c.run(std::vector<std::string>(argv + 2, argv + argc));
        } catch (const UsageError& e) {
            std::fprintf(stderr, "spinwright-inspect %s: %s\nusage: spinwright-inspect %s %s\n",
                         c.name, e.what(), c.name, c.usage);
        } catch (const InputError& e) {
            std::fprintf(stderr, "spinwright-inspect %s: %s\n", c.name, e.what());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "spinwright-inspect %s: %s\n", c.name, e.what());
        }
        return 2;
    }
    std::fprintf(stderr, "spinwright-inspect: unknown command '%s'\n", argv[1]);
    printUsage(stderr);
    return 2;
}
