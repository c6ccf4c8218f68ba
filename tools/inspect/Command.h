#pragma once

// The commands of spinwright-inspect. Each command lives in its own file and registers itself with
// a CommandRegistration at namespace scope; Main.cpp dispatches on the first argument.

#include "platform/Geometry.h"
#include "platform/Image.h"

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace spw::inspect {

// Bad arguments: the command's usage line is printed and the tool exits 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// A file or system failure: the message (naming the file) is printed and the tool exits 2.
struct InputError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The arguments after the command name: positional words and --name [value] options.
class Args {
public:
    // `flags` are the options that take no value; every other --option takes the next word, or
    // what follows "=" in --option=value.
    Args(std::vector<std::string> words, const std::vector<std::string>& flags);

    std::size_t positionalCount() const { return m_positional.size(); }
    const std::string& positional(std::size_t i) const;
    bool flag(const std::string& name) const { return m_flags.count(name) != 0; }
    std::optional<std::string> option(const std::string& name) const;

    int intOption(const std::string& name, int fallback) const;
    // A whole number from `low` to `high`.
    int intOption(const std::string& name, int fallback, int low, int high) const;
    std::optional<Rect> rectOption(const std::string& name) const;
    std::optional<Colour> colourOption(const std::string& name) const;
    // Throws UsageError for any option the command does not know.
    void allowOnly(const std::vector<std::string>& names) const;

private:
    std::vector<std::string> m_positional;
    std::map<std::string, std::string> m_options;
    std::map<std::string, bool> m_flags;
};

// Every coordinate and size given on a command line lies within this much of 0, so that no sum,
// difference or size made of them can overflow. X11 coordinates stay below 32768 and pictures
// below 16385 pixels a side; the limit is far beyond both.
inline constexpr int CoordinateLimit = 1000000;

int parseInt(const std::string& text, const std::string& what);
// A whole number from `low` to `high`; UsageError naming the range otherwise (also for a number
// too large for an int).
int parseIntBetween(const std::string& text, const std::string& what, int low, int high);
// A coordinate within CoordinateLimit.
int parseCoordinate(const std::string& text, const std::string& what);
// "X,Y", each a coordinate.
Point parsePoint(const std::string& text, const std::string& what);
// "L,T,R,B", each a coordinate.
Rect parseRect(const std::string& text);
// "#RRGGBB" or the program's own 0xBBGGRR value.
Colour parseColour(const std::string& text);

// Reads a BMP or PNG file (told apart by their signatures), opened the safe way: a regular file,
// no larger than PictureFileBudget, of no more than PicturePixelBudget pixels as its header says.
// Throws InputError naming the file and the reason.
Image loadImage(const std::string& path);
// The rectangle (right and bottom inclusive) cut to the picture. Throws UsageError when it is
// empty, InputError when nothing of it lies on the picture.
Rect clipToPicture(const Rect& rect, const Image& image);
// --tolerance: a channel difference from 0 to 255. Throws UsageError otherwise.
int toleranceOption(const Args& args, int fallback);
// Before the work whose picture is written at the end: throws UsageError when the name says
// neither PNG nor BMP, InputError when the file could not be written there (a FIFO, a device, a
// folder, a missing or read-only folder).
void checkPictureOutput(const std::string& path);
// Writes a PNG or BMP file, as the name's extension says. Throws InputError naming the file.
void savePicture(const Image& image, const std::string& path);

struct Command {
    const char* name;
    const char* usage;   // the arguments, after the command name
    const char* summary; // what it does, for `help COMMAND`: sentences, each line ending in \n
    int (*run)(const std::vector<std::string>& words);
};

class CommandRegistration {
public:
    explicit CommandRegistration(Command command);
};

const std::vector<Command>& commands();

} // namespace spw::inspect
