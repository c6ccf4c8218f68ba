// spinwright-inspect find and count, run as a separate program on BMP and PNG files.

#include "tests/support/InspectTool.h"
#include "tests/support/Pictures.h"
#include "tests/support/ScratchFolder.h"
#include "platform/BmpFile.h"

#include <gtest/gtest.h>

namespace spw {
namespace {

using test::runInspect;

class InspectSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder.path().empty());
        // A 60 x 40 noise picture with a 7 x 5 template pasted with its top-left at (30, 20), and
        // six pixels of a gold that count with tolerance 25.
        Image picture = test::noise(60, 40, 11);
        test::paste(picture, tmpl, 30, 20);
        for (int i = 0; i < 6; ++i)
            picture.setPixel(2 + i, 1, makePixel(0, 203, 240));
        for (const char* ext : {"bmp", "png"}) {
            const std::string path = folder.file(std::string("picture.") + ext);
            ASSERT_TRUE(ext[0] == 'b' ? writeBmpFile(picture, path)
                                      : test::writePng(picture, path));
        }
        ASSERT_TRUE(writeBmpFile(tmpl, folder.file("template.bmp")));
        ASSERT_TRUE(test::writePng(tmpl, folder.file("template.png")));
    }
    test::ScratchFolder folder;
    Image tmpl = test::noise(7, 5, 99);
};

TEST_F(InspectSearchTest, FindAndCountAnswerOnBmpAndPng) {
    for (const std::string ext : {"bmp", "png"}) {
        const std::string picture = folder.file("picture." + ext);
        const std::string other = ext == "bmp" ? "png" : "bmp";
        struct Case {
            std::vector<std::string> words;
            std::string expected;
        };
        const Case cases[] = {
            {{"find", picture, folder.file("template." + other)}, "found 33 22\n"},
            {{"find", picture, folder.file("template." + ext), "--rect", "25,15,59,39"},
             "found 33 22\n"},
            {{"find", picture, folder.file("template." + ext), "--rect", "0,0,30,39"},
             "not found\n"},
            {{"find", picture, folder.file("template." + ext), "--miss", "15", "--tolerance", "3"},
             "found 33 22\n"},
            {{"count", picture, "--colour", "#00CBFF", "--tolerance", "25", "--rect", "0,0,20,5"},
             "6\n"},
            {{"count", picture, "--colour", "0xFFCB00", "--tolerance", "0", "--rect", "0,0,20,5"},
             "0\n"},
        };
        for (const Case& c : cases) {
            const test::Outcome o = runInspect(c.words);
            EXPECT_EQ(o.status, 0) << c.words[0] << " " << ext << ": " << o.output;
            EXPECT_EQ(o.output, c.expected) << c.words[0] << " " << ext;
        }
    }
}

TEST_F(InspectSearchTest, BadArgumentsAndFilesExitTwoWithOneReason) {
    const std::string picture = folder.file("picture.bmp");
    test::ScratchFolder::write(folder.file("broken.bmp"), "BM this is not a picture");
    struct Case {
        std::vector<std::string> words;
        std::string reason;
    };
    const Case cases[] = {
        {{"find", picture}, "usage: spinwright-inspect find"},
        {{"find", picture, folder.file("missing.bmp")}, "missing.bmp: there is no such file"},
        {{"find", picture, folder.file("broken.bmp")}, "broken.bmp: "},
        {{"find", picture, picture, "--miss", "101"}, "--miss is a percentage"},
        {{"find", picture, picture, "--rect", "1,2,3"}, "a rectangle is L,T,R,B"},
        {{"find", picture, picture, "--tolerance", "x"}, "must be a whole number"},
        {{"find", picture, picture, "--wobble", "1"}, "unknown option --wobble"},
        {{"count", picture, "--colour", "red", "--tolerance", "1"},
         "a colour is #RRGGBB or 0xBBGGRR"},
        {{"count", picture, "--colour", "#000000"}, "count needs --colour and --tolerance"},
        {{"frobnicate"}, "unknown command 'frobnicate'"},
    };
    for (const Case& c : cases) {
        const test::Outcome o = runInspect(c.words);
        EXPECT_EQ(o.status, 2) << c.reason;
        EXPECT_NE(o.output.find(c.reason), std::string::npos) << o.output;
    }
}

} // namespace
} // namespace spw
