// spinwright-inspect given hostile files: FIFOs, folders, devices, headers declaring huge pictures
// on tiny files, sparse huge files, and files just over and just under each budget. Every run is
// under a memory limit (so that a huge allocation fails the case instead of passing slowly) and a
// timeout (so that a blocked open fails the case instead of hanging the suite).

#include "platform/BmpFile.h"
#include "platform/Files.h"
#include "tests/support/InspectTool.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace spw {
namespace {

namespace fs = std::filesystem;
using test::ScratchFolder;

// The tool under `ulimit -v` and `timeout`, run through the shell so the limit is the child's own.
test::Outcome runBounded(const std::vector<std::string>& words) {
    std::vector<std::string> shell = {"-c",
                                      SPW_MEMORY_LIMIT_KB > 0
                                          ? "ulimit -v " + std::to_string(SPW_MEMORY_LIMIT_KB) +
                                                " && exec timeout 10 \"$0\" \"$@\""
                                          : "exec timeout 10 \"$0\" \"$@\"",
                                      SPW_INSPECT_TOOL};
    shell.insert(shell.end(), words.begin(), words.end());
    return test::runTool("/bin/sh", shell);
}

std::string bmpHeader(std::uint32_t width, std::uint32_t height) {
    const std::vector<std::uint8_t> bytes = encodeBmp(Image::trueColour(1, 1));
    std::string header(bytes.begin(), bytes.begin() + 54);
    for (int i = 0; i < 4; ++i) {
        header[18 + i] = static_cast<char>(width >> (8 * i));
        header[22 + i] = static_cast<char>(height >> (8 * i));
    }
    return header;
}

// A PNG signature and image header, then the end: no pixel data at all.
std::string pngHeader(std::uint32_t width, std::uint32_t height) {
    const auto big = [](std::uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 8), static_cast<char>(v)};
    };
    // The checksums are not checked before the sizes are; zeros will do.
    return std::string("\x89PNG\r\n\x1A\n", 8) + big(13) + "IHDR" + big(width) + big(height) +
           std::string("\x08\x02\x00\x00\x00", 5) + big(0) + big(0) + "IEND" + big(0);
}

void writeSparse(const std::string& path, const std::string& start, std::uint64_t size) {
    ScratchFolder::write(path, start);
    fs::resize_file(path, size);
}

class InspectHostileFiles : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::mkfifo(file("fifo").c_str(), 0600), 0);
        fs::create_directory(file("folder"));
        const std::vector<std::uint8_t> white = encodeBmp(Image::trueColour(20, 10));
        small.assign(white.begin(), white.end());
        ScratchFolder::write(file("small.bmp"), small);
    }
    std::string file(const std::string& name) const { return folder.file(name); }

    struct Case {
        std::vector<std::string> words;
        int status;
        std::string output; // a part of what the tool says
    };
    void check(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            const test::Outcome o = runBounded(c.words);
            std::string line;
            for (const auto& w : c.words)
                line += " " + w;
            EXPECT_EQ(o.status, c.status) << line << "\n" << o.output;
            EXPECT_NE(o.output.find(c.output), std::string::npos) << line << "\n" << o.output;
        }
    }

    ScratchFolder folder;
    std::string small;
};

TEST_F(InspectHostileFiles, Pictures) {
    ScratchFolder::write(file("huge.bmp"), bmpHeader(16384, 16384));
    ScratchFolder::write(file("huge.png"), pngHeader(16384, 16384));
    ScratchFolder::write(file("over.bmp"), bmpHeader(8193, 8192));
    ScratchFolder::write(file("over.png"), pngHeader(8192, 8193));
    ScratchFolder::write(file("under.bmp"), bmpHeader(8192, 8192));
    ScratchFolder::write(file("under.png"), pngHeader(8192, 8192));
    writeSparse(file("sparse.bmp"), small, 1ull << 40);
    writeSparse(file("over-file.bmp"), small, PictureFileBudget + 1);
    writeSparse(file("budget-file.bmp"), small, PictureFileBudget);

    const auto count = [&](const std::string& picture) {
        return std::vector<std::string>{"count",   picture,       "--colour",
                                        "#000000", "--tolerance", "0"};
    };
    const std::string limit = "more than the limit of 64 Mpixel";
    check({
        {count(file("fifo")), 2, "fifo: is a FIFO (named pipe), not a regular file"},
        {count(file("folder")), 2, "folder: is a folder, not a file"},
        {count("/dev/zero"), 2, "/dev/zero: is a device, not a regular file"},
        {count(file("missing.bmp")), 2, "missing.bmp: there is no such file"},
        {count(file("huge.bmp")), 2, "huge.bmp: the picture is 16384x16384, " + limit},
        {count(file("huge.png")), 2, "huge.png: the picture is 16384x16384, " + limit},
        {count(file("over.bmp")), 2, "over.bmp: the picture is 8193x8192, " + limit},
        {count(file("over.png")), 2, "over.png: the picture is 8192x8193, " + limit},
        // At the pixel budget the header passes, and the missing pixels are the reason.
        {count(file("under.bmp")), 2, "under.bmp: truncated BMP pixel data"},
        {count(file("under.png")), 2, "under.png: not a readable PNG file"},
        {count(file("sparse.bmp")), 2,
         "sparse.bmp: the file is 1048576 MiB, larger than the limit"},
        {count(file("over-file.bmp")), 2, "larger than the limit of 262208 KiB"},
        // Only what the picture needs is read from a file at the budget.
        {count(file("budget-file.bmp")), 0, "200\n"},
        {{"find", file("small.bmp"), file("fifo")}, 2, "fifo: is a FIFO"},
    });
}

TEST_F(InspectHostileFiles, GlyphTables) {
    writeSparse(file("over.inc"), "", GlyphTableFileBudget + 1);
    ScratchFolder::write(file("budget.inc"),
                         "// " + std::string(GlyphTableFileBudget - 4, 'x') + "\n");
    const auto read = [&](const std::string& table) {
        return std::vector<std::string>{"read",         file("small.bmp"), "--font",  "1",
                                        "--rect",       "0,0,5,5",         "--ink",   "#000000",
                                        "--background", "#FFFFFF",         "--table", table};
    };
    check({
        {read(file("fifo")), 2, "fifo: is a FIFO (named pipe), not a regular file"},
        {read(file("folder")), 2, "folder: is a folder, not a file"},
        {read("/dev/zero"), 2, "/dev/zero: is a device, not a regular file (the glyph table file)"},
        {read(file("over.inc")), 2,
         "over.inc: the file is 1048577 bytes, larger than the limit "
         "of 1 MiB (the glyph table file)"},
        // Read and understood: it just holds no font 1.
        {read(file("budget.inc")), 2, "the glyph table file has no font 1"},
    });
}

TEST_F(InspectHostileFiles, SettingsFiles) {
    writeSparse(file("over.ini"), "[SPEED]\nPlaySpeed:=3\n", SettingsFileBudget + 1);
    writeSparse(file("budget.ini"), "[SPEED]\nPlaySpeed:=3\n", SettingsFileBudget);
    const std::string fallback = "; the program would take every setting at its default";
    check({
        {{"settings", file("fifo")},
         2,
         "fifo: is a FIFO (named pipe), not a regular file" + fallback},
        {{"settings", file("folder")}, 2, "folder: is a folder, not a file" + fallback},
        {{"settings", "/dev/zero"}, 2, "/dev/zero: is a device, not a regular file" + fallback},
        {{"settings", file("over.ini")}, 2, "larger than the limit of 1 MiB" + fallback},
        {{"settings", file("missing.ini")}, 0, "(not there: every setting at its default)"},
        {{"settings", file("budget.ini")}, 0, "SPEED PlaySpeed: 3\n"},
    });
}

// A picture written where a FIFO, a device or a folder is, or under a name that says no format,
// is refused before the work and whatever was there stays; a .bmp name gets a BMP.
TEST_F(InspectHostileFiles, PicturesWritten) {
    // A copy of /dev/full: a write to it fails, as to a full disk.
    ASSERT_EQ(::mknod(file("full.png").c_str(), S_IFCHR | 0666, ::makedev(1, 7)), 0)
        << "making a device node needs root";
    ASSERT_EQ(::mkfifo(file("fifo.png").c_str(), 0600), 0);
    fs::create_directory(file("folder.bmp"));
    const auto step = [&](const std::string& out) {
        return std::vector<std::string>{"step", file("small.bmp"), "--annotate", out};
    };
    check({
        {step(file("fifo.png")), 2, "fifo.png: is a FIFO (named pipe), not a regular file"},
        {step(file("full.png")), 2, "full.png: is a device, not a regular file"},
        {step(file("folder.bmp")), 2, "folder.bmp: is a folder, not a file"},
        {step(file("none/a.png")), 2, "a.png: cannot make a temporary file beside it"},
        {step(file("out.jpg")), 2, "out.jpg: the name ends in neither .png nor .bmp"},
        {step(file("out")), 2, "the name ends in neither .png nor .bmp"},
        {{"why", file("small.bmp"), "--annotate", file("fifo.png")}, 2, "is a FIFO"},
        {step(file("out.bmp")), 0, "not located"},
        {step(file("out.png")), 0, "not located"},
    });
    struct stat st {};
    ASSERT_EQ(::lstat(file("full.png").c_str(), &st), 0) << "the device is gone";
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_EQ(ScratchFolder::read(file("out.bmp")).substr(0, 2), "BM");
    EXPECT_EQ(ScratchFolder::read(file("out.png")).substr(1, 3), "PNG");
    EXPECT_EQ(folder.listing(),
              "fifo fifo.png folder folder.bmp full.png out.bmp out.png small.bmp");
}

// Every coordinate and size of every command, at and past the integer limits: refused with the
// range, never a crash. At the coordinate limit itself each command answers as for any place off
// the picture.
TEST_F(InspectHostileFiles, CoordinatesAndSizesAtTheIntegerLimits) {
    const std::string range = "must be a whole number from -1000000 to 1000000, not '";
    const std::string pic = file("small.bmp");
    const std::vector<std::string> read = {"--font",  "2001",         "--ink",
                                           "#FFFFFF", "--background", "#000000"};
    const auto with = [](std::vector<std::string> words, const std::vector<std::string>& more) {
        words.insert(words.end(), more.begin(), more.end());
        return words;
    };
    // Each command with @ where a value goes: the reason for a value past the limits, and what
    // it says at +1000000 and at -1000000.
    struct Command {
        std::vector<std::string> words;
        std::string refused;
        Case plus, minus; // their words are filled in below
    };
    const Case outside{{}, 2, "lies outside the 20x10 picture"};
    const Case empty{{}, 2, "is empty"};
    const Command commands[] = {
        {{"find", pic, pic, "--rect", "@,0,19,9"}, range, empty, {{}, 0, "found 10 5"}},
        {{"count", pic, "--colour", "#000000", "--tolerance", "0", "--rect", "0,0,@,@"},
         range,
         {{}, 0, "200\n"},
         empty},
        {with({"read", pic, "--rect", "@,0,@,9"}, read), range, outside, outside},
        {with({"read", pic, "--rect", "0,0,19,9", "--gap", "@"}, read),
         "--gap must be a whole number from 0 to 1000000, not '",
         {{}, 0, "number 0"},
         {{}, 2, "--gap must be a whole number from 0 to 1000000"}},
        {with({"learn", pic, "--rect", "0,@,19,@", "--log-folder", folder.path()}, read), range,
         outside, outside},
        {{"cut", pic, "--id", "220", "--at", "@,10", "--out", file("pack")},
         range,
         {{}, 2, "runs past the screenshot's edge"},
         {{}, 2, "runs past the screenshot's edge"}},
        {{"cut", pic, "--id", "220", "--near", "@,@", "--out", file("pack")},
         range,
         {{}, 2, "lies wholly on the screenshot"},
         {{}, 2, "lies wholly on the screenshot"}},
    };
    std::vector<Case> cases;
    for (const Command& c : commands) {
        const auto put = [&](const std::string& value) {
            std::vector<std::string> words = c.words;
            for (std::string& w : words)
                for (std::size_t at; (at = w.find('@')) != std::string::npos;)
                    w.replace(at, 1, value);
            return words;
        };
        for (const std::string value :
             {"2147483647", "-2147483648", "2147483648", "-99999999999", "1000001", "-1000001"})
            cases.push_back({put(value), 2, c.refused + value + "'"});
        cases.push_back({put("1000000"), c.plus.status, c.plus.output});
        cases.push_back({put("-1000000"), c.minus.status, c.minus.output});
    }
    check(cases);
    EXPECT_EQ(folder.listing(), "fifo folder small.bmp");
}

// Options take their value as the next word or after "=", the same.
TEST_F(InspectHostileFiles, OptionsTakeTheirValueAfterAnEqualsSign) {
    check({
        {{"count", file("small.bmp"), "--colour=#000000", "--tolerance=5", "--rect=0,0,9,9"},
         0,
         "100\n"},
        {{"count", file("small.bmp"), "--colour", "#000000", "--tolerance=", "--rect=0,0,9,9"},
         2,
         "--tolerance must be a whole number, not ''"},
        {{"read", file("small.bmp"), "--font=2001", "--rect=0,0,19,9", "--ink=#FFFFFF",
          "--background=#000000", "--no-trim=yes"},
         2,
         "--no-trim takes no value"},
    });
}

// Rectangles are cut to the picture (20 x 10, all black), or refused when nothing is left.
TEST_F(InspectHostileFiles, RectanglesAndTolerances) {
    const auto count = [&](const std::string& rect, const std::string& tolerance = "0") {
        return std::vector<std::string>{"count",       file("small.bmp"), "--colour", "#000000",
                                        "--tolerance", tolerance,         "--rect",   rect};
    };
    check({
        {count("100,100,200,200"), 2,
         "the rectangle 100,100,200,200 lies outside the 20x10 picture"},
        {count("-10,-10,-1,-1"), 2, "the rectangle -10,-10,-1,-1 lies outside the 20x10 picture"},
        {count("5,5,4,4"), 2, "the rectangle 5,5,4,4 is empty"},
        {count("15,5,200,200"), 0, "25\n"},
        {count("-5,-5,1,1"), 0, "4\n"},
        {count("0,0,19,9", "256"), 2, "--tolerance is a channel difference from 0 to 255"},
        {count("0,0,19,9", "-1"), 2, "--tolerance is a channel difference from 0 to 255"},
        {count("0,0,19,9", "255"), 0, "200\n"},
        {{"find", file("small.bmp"), file("small.bmp"), "--rect", "-10,-10,-1,-1"},
         2,
         "lies outside the 20x10 picture"},
        {{"find", file("small.bmp"), file("small.bmp"), "--tolerance", "300"},
         2,
         "--tolerance is a channel difference from 0 to 255"},
        {{"find", file("small.bmp"), file("small.bmp"), "--rect", "-10,-10,30,30"},
         0,
         "found 10 5\n"},
    });
}

} // namespace
} // namespace spw
