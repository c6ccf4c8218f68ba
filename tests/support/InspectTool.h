#pragma once

// Running spinwright-inspect as a user runs it, and the PNG files its tests hand it or get back.
// A test executable that includes this defines SPW_INSPECT_TOOL as the tool's path.

#include "platform/Image.h"

#include <png.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace spw::test {

struct Outcome {
    int status = -1;
    std::string output; // standard output, then standard error
};

inline std::string shellQuoted(const std::string& word) {
    std::string out = "'";
    for (const char c : word)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs `tool` with the words as its arguments, from `folder` (the current one when empty).
inline Outcome runTool(const std::string& tool, const std::vector<std::string>& words,
                       const std::string& folder = "") {
    std::string command = folder.empty() ? "" : "cd " + shellQuoted(folder) + " && ";
    command += shellQuoted(tool);
    for (const auto& w : words)
        command += " " + shellQuoted(w);
    command += " 2>&1";
    Outcome outcome;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return outcome;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        outcome.output.append(buffer, n);
    const int status = ::pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

#ifdef SPW_INSPECT_TOOL
inline Outcome runInspect(const std::vector<std::string>& words, const std::string& folder = "") {
    return runTool(SPW_INSPECT_TOOL, words, folder);
}
// The arguments as one line, split by the shell (for tests that build the line as text).
inline Outcome runInspect(const std::string& arguments) {
    Outcome outcome;
    FILE* pipe = ::popen((std::string(SPW_INSPECT_TOOL) + " " + arguments + " 2>&1").c_str(), "r");
    if (!pipe)
        return outcome;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        outcome.output.append(buffer, n);
    const int status = ::pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}
#endif

inline bool writePng(const Image& image, const std::string& path) {
    std::vector<unsigned char> bgr;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const Pixel p = image.pixel(x, y);
            bgr.push_back(static_cast<unsigned char>(pixelBlue(p)));
            bgr.push_back(static_cast<unsigned char>(pixelGreen(p)));
            bgr.push_back(static_cast<unsigned char>(pixelRed(p)));
        }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width());
    png.height = static_cast<png_uint_32>(image.height());
    png.format = PNG_FORMAT_BGR;
    return png_image_write_to_file(&png, path.c_str(), 0, bgr.data(), 0, nullptr) != 0;
}

inline Image readPng(const std::string& path) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        return {};
    png.format = PNG_FORMAT_BGRA;
    Image image = Image::trueColour(static_cast<int>(png.width), static_cast<int>(png.height));
    if (!png_image_finish_read(&png, nullptr, image.pixels(), 0, nullptr))
        return {};
    return image;
}

} // namespace spw::test
