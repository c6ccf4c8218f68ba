// read, learn and checksum: the number recogniser on a picture file.

#include "tools/inspect/Command.h"

#include "platform/Files.h"
#include "platform/sim/SimDesktop.h"
#include "vision/Capture.h"
#include "vision/DebugLog.h"
#include "vision/ImageChecksum.h"
#include "vision/TextRecog.h"

#include <cstdio>
#include <filesystem>
#include <sstream>

namespace spw::inspect {

namespace {

struct ReadSettings {
    std::string image;
    std::int32_t font = 0;
    Rect rect;
    Colour ink = 0, background = 0;
    int tolerance = 25;
    int gap = 1;
    bool trim = true;
    // Read against this table in place of the built-in one (--table).
    std::vector<std::int32_t> table;
    bool ownTable = false;
};

// A glyph table written as the built-in table's data: numbers separated by commas or white space,
// with // comments to the end of the line.
std::vector<std::int32_t> loadTableFile(const std::string& path) {
    std::string text, error;
    if (!readTextFile(path, GlyphTableFileBudget, text, error))
        throw InputError(error + " (the glyph table file)");
    std::istringstream in(text);
    std::vector<std::int32_t> table;
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (const auto comment = line.find("//"); comment != std::string::npos)
            line.erase(comment);
        for (char& c : line)
            if (c == ',')
                c = ' ';
        std::istringstream words(line);
        std::string word;
        while (words >> word) {
            std::size_t used = 0;
            long long value = 0;
            try {
                value = std::stoll(word, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            if (used != word.size() || value < INT32_MIN || value > INT32_MAX)
                throw InputError(path + ":" + std::to_string(lineNumber) + ": \"" + word +
                                 "\" is not a number of a glyph table");
            table.push_back(static_cast<std::int32_t>(value));
        }
    }
    return table;
}

ReadSettings readSettings(const Args& args, const char* command) {
    if (args.positionalCount() != 1)
        throw UsageError(std::string(command) + " takes one image");
    ReadSettings s;
    s.image = args.positional(0);
    const auto rect = args.rectOption("rect");
    const auto ink = args.colourOption("ink");
    const auto background = args.colourOption("background");
    if (!args.option("font") || !rect || !ink || !background)
        throw UsageError(std::string(command) + " needs --font, --rect, --ink and --background");
    s.font = args.intOption("font", 0);
    s.rect = *rect;
    if (s.rect.right < s.rect.left || s.rect.bottom < s.rect.top)
        throw UsageError("the rectangle is empty");
    s.ink = *ink;
    s.background = *background;
    s.tolerance = toleranceOption(args, 25);
    s.gap = args.intOption("gap", 1, 0, CoordinateLimit);
    s.trim = !args.flag("no-trim");
    if (const auto file = args.option("table")) {
        s.table = loadTableFile(*file);
        s.ownTable = true;
    }
    return s;
}

// The picture stands for the game window: it becomes the window grab that reading crops. A grab is
// always true colour, so a palette picture is looked up first.
std::string readPicture(const ReadSettings& s, bool collectUnknown) {
    Image picture = loadImage(s.image).toTrueColour();
    const Rect rect = clipToPicture(s.rect, picture);
    SimDesktop sim;
    setDesktop(&sim);
    setWindowSnapshot(std::move(picture));
    TextRecog recog = s.ownTable ? TextRecog(s.table) : TextRecog();
    recog.Init(SimDesktop::DesktopId + 1, s.font);
    const std::string text =
        recog.ReadText(rect, s.ink, s.background, collectUnknown, s.tolerance, s.gap, s.trim);
    clearWindowSnapshot();
    setDesktop(nullptr);
    return text;
}

bool fontInTable(std::int32_t font, std::span<const std::int32_t> table) {
    for (const GlyphGroup& group : indexGlyphGroups(table))
        if (group.fontId == font)
            return true;
    return false;
}

const std::vector<std::string> ReadOptions = {"font",      "rect", "ink",     "background",
                                              "tolerance", "gap",  "no-trim", "table"};

int runRead(const std::vector<std::string>& words) {
    const Args args(words, {"no-trim"});
    args.allowOnly(ReadOptions);
    const ReadSettings s = readSettings(args, "read");
    if (s.ownTable && !fontInTable(s.font, s.table))
        throw UsageError("the glyph table file has no font " + std::to_string(s.font));
    if (!s.ownTable && !fontInTable(s.font, GlyphTable()))
        throw UsageError("the glyph table has no font " + std::to_string(s.font) +
                         " (it has 2013, 2001, 2004 and 2005)");
    const std::string text = readPicture(s, false);
    std::printf("text %s\nnumber %d\n", text.c_str(), TextRecog::ToNumber(text));
    return 0;
}

int runLearn(const std::vector<std::string>& words) {
    const Args args(words, {"no-trim"});
    std::vector<std::string> allowed = ReadOptions;
    allowed.push_back("log-folder");
    args.allowOnly(allowed);
    const ReadSettings s = readSettings(args, "learn");
    if (const auto folder = args.option("log-folder"))
        setDebugLogFolder(*folder);
    // An unreadable picture, or a rectangle off it, is reported before any folder is made.
    clipToPicture(s.rect, loadImage(s.image));
    // The log would silently lose its lines in a folder that is not there or cannot be written;
    // this is known before any glyph folder is made.
    std::error_code ec;
    if (!std::filesystem::is_directory(DebugLogFolder(), ec))
        throw InputError(DebugLogFolder() +
                         ": the folder for DebugLog.txt does not exist (see --log-folder)");
    std::string error;
    if (!checkFolderCanBeWritten(DebugLogFolder(), error))
        throw InputError(error + " (the folder for DebugLog.txt, see --log-folder)");

    // Glyph files go where the program's own training mode puts them; the folder is made here so
    // that none are lost.
    const std::filesystem::path prefix = trainingFilePrefix();
    const std::filesystem::path folder =
        std::filesystem::absolute(prefix).lexically_normal().parent_path();
    if (!std::filesystem::is_directory(folder, ec)) {
        if (!std::filesystem::create_directories(folder, ec) || ec)
            throw InputError(folder.string() + ": cannot create the folder (" + ec.message() + ")");
        std::printf("created folder %s\n", folder.string().c_str());
    }
    if (!checkFolderCanBeWritten(folder.string(), error))
        throw InputError(error + " (the folder for the glyph files)");

    const int before = collectedGlyphCount();
    const std::string text = readPicture(s, true);
    const int after = collectedGlyphCount();
    const std::string name = prefix.filename().string();
    std::printf("text %s\nnumber %d\n", text.c_str(), TextRecog::ToNumber(text));
    if (after == before)
        std::printf("collected 0\n");
    else if (after == before + 1)
        std::printf("collected 1 (%s%d.bmp)\n", name.c_str(), after);
    else
        std::printf("collected %d (%s%d.bmp to %s%d.bmp)\n", after - before, name.c_str(),
                    before + 1, name.c_str(), after);
    std::printf("glyph folder %s\n", folder.string().c_str());
    std::printf("log %s\n",
                std::filesystem::absolute(debugLogPath()).lexically_normal().string().c_str());
    return 0;
}

int runChecksum(const std::vector<std::string>& words) {
    const Args args(words, {});
    args.allowOnly({});
    if (args.positionalCount() != 1)
        throw UsageError("checksum takes one image");
    std::printf("%08x\n", ImageChecksum(loadImage(args.positional(0))));
    return 0;
}

const CommandRegistration readCommand{
    {"read",
     "IMAGE --font ID --rect L,T,R,B --ink C --background C [--tolerance N] [--gap N] [--no-trim] "
     "[--table FILE]",
     "Reads the number in --rect of IMAGE with the program's glyph recogniser and prints\n\"text "
     "T\" and \"number N\". --table reads against a glyph table file.\n",
     runRead}};
const CommandRegistration learnCommand{
    {"learn",
     "IMAGE --font ID --rect L,T,R,B --ink C --background C [--tolerance N] [--gap N] "
     "[--no-trim] [--table FILE] [--log-folder DIR]",
     "Collects the glyphs in --rect that the glyph table does not know, as the training "
     "mode\ndoes, and says where the files and log lines went.\n",
     runLearn}};
const CommandRegistration checksumCommand{
    {"checksum", "IMAGE", "Prints the picture's checksum (8 hex digits).\n", runChecksum}};

} // namespace
} // namespace spw::inspect
