#include "winapp/ProgramCommandLine.h"

namespace spw::win {

namespace {

const char* const SeeHelp = " (spinwright --help lists the options)";
const char* const NeedsPack = "--bitmaps needs the folder of a template pack";

ProgramCommandLine refuse(std::string reason) {
    ProgramCommandLine line;
    line.action = ProgramCommandLine::Action::Refuse;
    line.reason = std::move(reason);
    return line;
}

} // namespace

ProgramCommandLine parseProgramCommandLine(const std::vector<std::string>& words) {
    ProgramCommandLine line;
    bool help = false;
    bool version = false;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == "-h" || word == "--help" || word == "-help") {
            help = true;
        } else if (word == "-v" || word == "--version" || word == "-version") {
            version = true;
        } else if (word == "--bitmaps" || word == "-bitmaps") {
            if (i + 1 >= words.size())
                return refuse(NeedsPack);
            // The last one given counts.
            line.bitmapsFolder = words[++i];
            if (line.bitmapsFolder.empty())
                return refuse(NeedsPack);
        } else if (word.rfind("--bitmaps=", 0) == 0) {
            line.bitmapsFolder = word.substr(10);
            if (line.bitmapsFolder.empty())
                return refuse(NeedsPack);
        } else if (word.size() > 1 && word[0] == '-') {
            const std::size_t equals = word.find('=');
            const std::string name = word.substr(0, equals);
            if (equals != std::string::npos &&
                (name == "--help" || name == "-h" || name == "--version" || name == "-v"))
                return refuse("unexpected value after '" + name + "'" + SeeHelp);
            return refuse("unknown option " + name + SeeHelp);
        } else {
            return refuse("unexpected argument '" + word + "'" + SeeHelp);
        }
    }
    if (help)
        line.action = ProgramCommandLine::Action::Help;
    else if (version)
        line.action = ProgramCommandLine::Action::Version;
    return line;
}

} // namespace spw::win
