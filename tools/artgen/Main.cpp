// artgen: draws every picture of the program and of the demo game and writes them into the
// repository, or checks that what is committed is exactly what it draws.

#include "tools/artgen/GameLayout.h"
#include "tools/artgen/Outputs.h"
#include "tools/artgen/ProgramArt.h"
#include "tools/artgen/Templates.h"
#include "tools/artgen/Theme.h"
#include "tools/common/PngFile.h"

#include "platform/BmpFile.h"
#include "platform/Files.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#ifndef SPW_SOURCE_DIR
#define SPW_SOURCE_DIR "."
#endif

namespace fs = std::filesystem;
using namespace spw;
using namespace spw::art;

namespace {

const char* const Usage =
    "usage: artgen [--root DIR]           write every picture into the tree\n"
    "       artgen --check [--root DIR]   compare the tree with what artgen draws\n"
    "       artgen --preview DIR          write pictures for people to look at\n"
    "       artgen --list                 the bitmaps with their sizes and looks\n"
    "       artgen [--theme NAME] --templates DIR\n"
    "                                     the game's template bitmaps, cut from the\n"
    "                                     theme's drawing, as DIR/ID.bmp\n"
    "       artgen [--theme NAME] --render SCREEN OUT.png [ELEMENT=LOOK | FIELD:TEXT]...\n"
    "                                     one screen as the page shows it (no looks\n"
    "                                     given: its usual state)\n"
    "NAME is a look of the demo game: default or dusk.\n";

bool readFile(const fs::path& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

std::set<std::string> madePaths(const std::vector<OutputFile>& files) {
    std::set<std::string> paths;
    for (const OutputFile& f : files)
        paths.insert(f.path);
    return paths;
}

// Files in the folders artgen owns that it did not make.
std::vector<fs::path> staleFiles(const fs::path& root, const std::set<std::string>& made) {
    std::vector<fs::path> stale;
    for (const std::string& folder : ownedFolders()) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(root / folder, ec))
            if (entry.is_regular_file() &&
                !made.count(folder + "/" + entry.path().filename().string()))
                stale.push_back(entry.path());
    }
    return stale;
}

int write(const fs::path& root) {
    const std::vector<OutputFile> files = makeOutputs();
    int written = 0;
    for (const OutputFile& f : files) {
        const fs::path path = root / f.path;
        std::vector<std::uint8_t> old;
        if (readFile(path, old) && old == f.bytes)
            continue;
        std::error_code ec;
        fs::create_directories(path.parent_path(), ec);
        if (!writeFileAtomically(pathToUtf8(path), f.bytes)) {
            std::fprintf(stderr, "artgen: cannot write %s\n", pathToUtf8(path).c_str());
            return 2;
        }
        ++written;
    }
    for (const fs::path& p : staleFiles(root, madePaths(files))) {
        std::error_code ec;
        fs::remove(p, ec);
        std::printf("removed %s\n", pathToUtf8(p).c_str());
    }
    std::printf("artgen: %zu files, %d written\n", files.size(), written);
    return 0;
}

int check(const fs::path& root) {
    const std::vector<OutputFile> files = makeOutputs();
    int problems = 0;
    for (const OutputFile& f : files) {
        std::vector<std::uint8_t> old;
        if (!readFile(root / f.path, old)) {
            std::printf("missing: %s\n", f.path.c_str());
            ++problems;
        } else if (old != f.bytes) {
            std::printf("differs: %s\n", f.path.c_str());
            ++problems;
        }
    }
    for (const fs::path& p : staleFiles(root, madePaths(files))) {
        std::printf("not made by artgen: %s\n", pathToUtf8(p).c_str());
        ++problems;
    }
    if (problems) {
        std::printf("artgen --check: %d of %zu files are not what artgen draws; run artgen to "
                    "remake them\n",
                    problems, files.size());
        return 1;
    }
    std::printf("artgen --check: all %zu files are as artgen draws them\n", files.size());
    return 0;
}

void paste(Image& target, const Image& picture, int x, int y) {
    for (int r = 0; r < picture.height(); ++r)
        for (int c = 0; c < picture.width(); ++c)
            if (target.contains(x + c, y + r))
                target.setPixel(x + c, y + r, picture.pixel(c, r));
}

Image enlarge(const Image& image, int factor) {
    Image big = Image::trueColour(image.width() * factor, image.height() * factor);
    for (int y = 0; y < big.height(); ++y)
        for (int x = 0; x < big.width(); ++x)
            big.setPixel(x, y, image.pixel(x / factor, y / factor));
    return big;
}

bool savePicture(const fs::path& path, const Image& image) {
    const std::vector<std::uint8_t> bytes = encodePng(image);
    return writeFileAtomically(pathToUtf8(path), bytes);
}

const Image& pictureById(int id) {
    for (const ProgramPicture& p : programPictures())
        if (p.id == id)
            return p.image;
    throw std::out_of_range("no picture " + std::to_string(id));
}

// The window as the program will paint it: the skin with its buttons, expanded and collapsed.
Image windowPreview() {
    const Image& skin = pictureById(156);
    Image out = Image::trueColour(SkinWidth * 2 + 20, SkinHeight, makePixel(200, 200, 200));
    paste(out, skin, 0, 0);
    const int ids[4] = {147, 144, 150, 138};
    const Point places[4] = {{11, 236}, {11, 271}, {118, 236}, {118, 271}};
    for (int i = 0; i < 4; ++i)
        paste(out, pictureById(ids[i]), places[i].x, places[i].y);
    Image collapsed = skin.crop({0, CollapsedTop, SkinWidth - 1, SkinHeight - 1});
    const int collapsedIds[4] = {163, 145, 153, 141};
    for (int i = 0; i < 4; ++i)
        paste(collapsed, pictureById(collapsedIds[i]), places[i].x, places[i].y - CollapsedTop);
    paste(out, collapsed, SkinWidth + 20, 0);
    return out;
}

int preview(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    bool ok = true;
    for (const Screen& s : screens())
        ok &= savePicture(dir / ("screen-" + std::to_string(s.id) + ".png"), render(s, s.typical));
    ok &= savePicture(dir / "window.png", enlarge(windowPreview(), 2));
    Image buttons =
        Image::trueColour(4 * (ButtonWidth + 6), 6 * (ButtonHeight + 6), makePixel(36, 36, 42));
    const int order[6][4] = {{150, 151, 152, 164}, {153, 154, 155, 159}, {144, 145, 146, 162},
                             {147, 148, 149, 163}, {138, 139, 140, 160}, {141, 142, 143, 161}};
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 4; ++c)
            paste(buttons, pictureById(order[r][c]), 3 + c * (ButtonWidth + 6),
                  3 + r * (ButtonHeight + 6));
    ok &= savePicture(dir / "buttons.png", enlarge(buttons, 2));
    Image icons = Image::trueColour(110, 40, makePixel(200, 200, 200));
    paste(icons, pictureById(128), 4, 4);
    paste(icons, pictureById(133), 44, 4);
    paste(icons, pictureById(134), 64, 4);
    paste(icons, pictureById(158), 84, 4);
    ok &= savePicture(dir / "icons.png", enlarge(icons, 4));
    Image sheet = Image::trueColour(8 * 60, 6 * 60, makePixel(128, 128, 128));
    int i = 0;
    for (const TemplateCut& cut : templateCuts()) {
        const Image t = cutTemplate(cut);
        const int factor = t.width() > 24 || t.height() > 24 ? 1 : 2;
        paste(sheet, enlarge(t, factor), (i % 8) * 60 + 4, (i / 8) * 60 + 4);
        ++i;
    }
    ok &= savePicture(dir / "templates.png", enlarge(sheet, 2));
    std::printf("artgen: previews in %s\n", pathToUtf8(dir).c_str());
    return ok ? 0 : 2;
}

// The template bitmaps cut from the current theme's drawing: for the default theme the same as
// resources/bitmaps, for another a pack of pictures that finds that theme.
int templates(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    for (const TemplateCut& cut : templateCuts()) {
        const fs::path path = dir / (std::to_string(cut.id) + ".bmp");
        if (!writeFileAtomically(pathToUtf8(path), encodeBmp(cutTemplate(cut)))) {
            std::fprintf(stderr, "artgen: cannot write %s\n", pathToUtf8(path).c_str());
            return 2;
        }
    }
    std::printf("artgen: %zu templates of the %s theme in %s\n", templateCuts().size(),
                themeName(currentTheme()), pathToUtf8(dir).c_str());
    return 0;
}

int list() {
    for (const TemplateCut& c : templateCuts())
        std::printf("%4d  %3d x %-3d  screen %-2d  %s\n", c.id, c.size.width, c.size.height,
                    c.screen, c.look);
    for (const ProgramPicture& p : programPictures())
        std::printf("%4d  %3d x %-3d  program    %s\n", p.id, p.image.width(), p.image.height(),
                    p.what.c_str());
    return 0;
}

// One screen in a given state: ELEMENT=LOOK shows an element, FIELD:TEXT writes a number.
int renderScreen(int argc, char** argv, int at) {
    if (at + 1 >= argc)
        throw std::invalid_argument("--render needs a screen number and a file name");
    const Screen& s = screen(std::stoi(argv[at]));
    SceneState state;
    if (at + 2 >= argc)
        state = s.typical;
    for (int i = at + 2; i < argc; ++i) {
        const std::string a = argv[i];
        const std::size_t eq = a.find('='), colon = a.find(':');
        if (eq != std::string::npos && (colon == std::string::npos || eq < colon))
            state.looks[a.substr(0, eq)] = a.substr(eq + 1);
        else if (colon != std::string::npos)
            state.texts[a.substr(0, colon)] = a.substr(colon + 1);
        else
            throw std::invalid_argument("not ELEMENT=LOOK or FIELD:TEXT: " + a);
    }
    for (const auto& [element, look] : state.looks)
        art::look(s.element(element), look); // names the element or look that does not exist
    for (const auto& [field, text] : state.texts)
        s.field(field);
    if (!savePicture(argv[at + 1], render(s, state))) {
        std::fprintf(stderr, "artgen: cannot write %s\n", argv[at + 1]);
        return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    fs::path root = SPW_SOURCE_DIR;
    bool checking = false;
    std::string previewDir, templatesDir;
    Theme theme = Theme::Default;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--theme" && i + 1 < argc) {
            const std::optional<Theme> named = themeNamed(argv[++i]);
            if (!named) {
                std::fprintf(stderr, "artgen: no theme named %s (default, dusk)\n", argv[i]);
                return 2;
            }
            theme = *named;
        } else if (a == "--check") {
            checking = true;
        } else if (a == "--root" && i + 1 < argc) {
            root = argv[++i];
        } else if (a == "--preview" && i + 1 < argc) {
            previewDir = argv[++i];
        } else if (a == "--templates" && i + 1 < argc) {
            templatesDir = argv[++i];
        } else if (a == "--list") {
            return list();
        } else if (a == "--render") {
            try {
                const ScopedTheme drawn(theme);
                return renderScreen(argc, argv, i + 1);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "artgen: %s\n%s", e.what(), Usage);
                return 2;
            }
        } else {
            std::fputs(Usage, a == "--help" ? stdout : stderr);
            return a == "--help" ? 0 : 2;
        }
    }
    try {
        const ScopedTheme drawn(theme);
        if (!templatesDir.empty())
            return templates(templatesDir);
        if (!previewDir.empty())
            return preview(previewDir);
        return checking ? check(root) : write(root);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artgen: %s\n", e.what());
        return 2;
    }
}
