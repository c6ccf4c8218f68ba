#include "tools/artgen/Outputs.h"

#include "tools/artgen/GameLayout.h"
#include "tools/artgen/ProgramArt.h"
#include "tools/artgen/Templates.h"
#include "tools/artgen/Theme.h"

#include "platform/BmpFile.h"
#include "tools/common/PngFile.h"

#include <map>
#include <sstream>

namespace spw::art {

namespace {

const char* const SpriteFolder = "demo/game/sprites";
const char* const DuskSpriteFolder = "demo/game/sprites-dusk";
const char* const IconFolder = "data/icons";

// Sprites by content, so a picture that two screens (or two themes) share is written once.
class SpriteSet {
public:
    explicit SpriteSet(std::vector<OutputFile>& files) : m_files(files) {}

    // The page-relative folder new sprites go to.
    void setFolder(const std::string& folder) { m_folder = folder; }

    // The page-relative path of the sprite, writing it under `name` unless the same picture
    // was written before.
    std::string add(const std::string& name, const Image& image) {
        std::vector<std::uint8_t> bytes = encodePng(image);
        const std::string key(bytes.begin(), bytes.end());
        const auto it = m_byContent.find(key);
        if (it != m_byContent.end())
            return it->second;
        const std::string path = m_folder + "/" + name + ".png";
        m_byContent.emplace(key, path);
        m_files.push_back({"demo/game/" + path, std::move(bytes)});
        return path;
    }

private:
    std::vector<OutputFile>& m_files;
    std::map<std::string, std::string> m_byContent;
    std::string m_folder = "sprites";
};

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

std::string rectJson(const Rect& r) {
    std::ostringstream out;
    out << "[" << r.left << ", " << r.top << ", " << r.right - r.left + 1 << ", "
        << r.bottom - r.top + 1 << "]";
    return out.str();
}

std::string pointJson(Point p) {
    std::string json = "[";
    json += std::to_string(p.x);
    json += ", ";
    json += std::to_string(p.y);
    json += "]";
    return json;
}

std::string fontsJson(SpriteSet& sprites) {
    std::ostringstream out;
    out << "  fonts: {\n";
    for (const BitmapFont* f : gameFonts()) {
        out << "    \"" << f->id << "\": {use: " << quoted(f->use)
            << ", lineHeight: " << f->lineHeight << ", space: " << f->spaceWidth << ", glyphs: {\n";
        for (const BitmapGlyph& g : f->glyphs) {
            const std::string file = sprites.add("font" + std::to_string(f->id) + "-" +
                                                     std::to_string(static_cast<int>(g.ch)),
                                                 glyphSprite(*f, g));
            out << "      " << quoted(std::string(1, g.ch)) << ": {file: " << quoted(file)
                << ", width: " << g.rows[0].size() + 2 << "},\n";
        }
        out << "    }},\n";
    }
    out << "  },\n";
    return out.str();
}

std::string screenJson(const Screen& s, SpriteSet& sprites) {
    const std::string prefix = std::string("s").append(std::to_string(s.id));
    std::ostringstream out;
    out << "    \"" << s.id << "\": {\n";
    out << "      title: " << quoted(s.title) << ", origin: " << pointJson(s.origin) << ",\n";
    out << "      backdrop: " << quoted(sprites.add(prefix, renderBackdrop(s))) << ",\n";
    out << "      elements: [\n";
    for (const Element& e : s.elements) {
        out << "        {name: " << quoted(e.name) << ", box: " << rectJson(e.box)
            << ", hit: " << (e.clickable() ? rectJson(e.hit) : "null") << ", looks: {";
        for (const Look& l : e.looks)
            out << l.name << ": "
                << quoted(sprites.add(prefix + "-" + e.name + "-" + l.name, renderElement(s, e, l)))
                << ", ";
        out << "}},\n";
    }
    out << "      ],\n      fields: [\n";
    for (const TextField& f : s.fields)
        out << "        {name: " << quoted(f.name) << ", font: " << f.font->id
            << ", at: " << pointJson(f.at) << ", box: " << rectJson(f.box) << "},\n";
    out << "      ],\n      slots: [\n";
    for (const SymbolSlots& set : s.slots) {
        out << "        {name: " << quoted(set.name)
            << ", clickable: " << (set.clickable ? "true" : "false") << ",\n";
        out << "         centres: [";
        for (std::size_t i = 0; i < set.centres.size(); ++i)
            out << (i ? ", " : "") << pointJson(set.centres[i]);
        out << "],\n         kinds: {";
        for (const SymbolKind& k : set.kinds)
            out << k.name << ": {file: "
                << quoted(sprites.add(prefix + "-" + set.name + "-" + k.name, renderSymbol(set, k)))
                << ", width: " << k.size.width << ", height: " << k.size.height << "}, ";
        out << "}},\n";
    }
    out << "      ],\n    },\n";
    return out.str();
}

std::string layoutScript(SpriteSet& sprites) {
    std::ostringstream out;
    out << "// Made by tools/artgen from the same drawing as the program's templates; do not "
           "edit.\n";
    out << "// Boxes are [left, top, width, height] in page pixels.\n";
    out << "var LAYOUT = {\n";
    out << "  page: {width: " << PageWidth << ", height: " << PageHeight << "},\n";
    out << fontsJson(sprites);
    out << "  screens: {\n";
    for (int id = 1; id <= 10; ++id)
        out << screenJson(screen(id), sprites);
    out << "  },\n};\n";
    return out.str();
}

} // namespace

const std::vector<std::string>& ownedFolders() {
    static const std::vector<std::string> folders = {SpriteFolder, DuskSpriteFolder, IconFolder};
    return folders;
}

std::vector<OutputFile> makeOutputs() {
    // The program's pictures and the usual page are the default theme's, whatever theme the
    // caller draws in.
    const ScopedTheme usual(Theme::Default);
    std::vector<OutputFile> files;
    for (const TemplateCut& cut : templateCuts())
        files.push_back(
            {"resources/bitmaps/" + std::to_string(cut.id) + ".bmp", encodeBmp(cutTemplate(cut))});
    for (const ProgramPicture& p : programPictures())
        files.push_back({"resources/bitmaps/" + std::to_string(p.id) + ".bmp", encodeBmp(p.image)});
    // The icon the desktop's menus and icon theme show, at each size the theme gets.
    for (const int size : programIconSizes()) {
        const ProgramIcon icon = programIcon(size);
        files.push_back({std::string(IconFolder) + "/" + std::to_string(size) + ".png",
                         encodePngWithAlpha(icon.image, icon.alpha)});
    }
    SpriteSet sprites(files);
    const std::string script = layoutScript(sprites);
    files.push_back(
        {"demo/game/layout.js", std::vector<std::uint8_t>(script.begin(), script.end())});
    // The dusk page: its own layout file, and sprites of its own where they differ from the
    // usual ones (the numbers' glyphs are the same pictures).
    {
        const ScopedTheme theme(Theme::Dusk);
        sprites.setFolder("sprites-dusk");
        const std::string dusk = layoutScript(sprites);
        files.push_back(
            {"demo/game/layout-dusk.js", std::vector<std::uint8_t>(dusk.begin(), dusk.end())});
    }
    return files;
}

} // namespace spw::art
