#include "tests/support/Chromium.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace spw::test {

Chromium::Chromium(std::string folder, Placement placement)
    : m_folder(std::move(folder)), m_placement(placement) {}

std::vector<std::string> Chromium::flags() {
    std::vector<std::string> out;
    std::ifstream in(SPW_CHROMIUM_FLAGS);
    for (std::string line; std::getline(in, line);) {
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
            continue;
        const auto last = line.find_last_not_of(" \t\r");
        out.push_back(line.substr(first, last - first + 1));
    }
    return out;
}

std::vector<std::string> Chromium::command(const std::string& url,
                                           const std::vector<std::string>& extra) const {
    std::vector<std::string> words = {"chromium"};
    for (std::string& flag : flags())
        words.push_back(std::move(flag));
    words.push_back("--user-data-dir=" + m_folder + "/profile");
    words.push_back("--window-position=" + std::to_string(m_placement.x) + "," +
                    std::to_string(m_placement.y));
    words.push_back("--window-size=" + std::to_string(m_placement.width) + "," +
                    std::to_string(m_placement.height));
    if (m_placement.deviceScale != 1.0) {
        char scale[32];
        std::snprintf(scale, sizeof scale, "%g", m_placement.deviceScale);
        words.push_back(std::string("--force-device-scale-factor=") + scale);
    }
    words.insert(words.end(), m_moreFlags.begin(), m_moreFlags.end());
    words.insert(words.end(), extra.begin(), extra.end());
    words.push_back(url);
    return words;
}

bool Chromium::openPage(const std::string& url) {
    if (running())
        return handOver(command(url));
    if (flags().empty())
        return false; // scripts/chromium-flags is missing: no half-configured browser
    m_process = ChildProcess::start(command(url), m_folder + "/chromium.log");
    return m_process.started();
}

bool Chromium::openWindow(const std::string& url) {
    return running() && handOver(command(url, {"--new-window"}));
}

bool Chromium::handOver(const std::vector<std::string>& words) {
    ChildProcess messenger = ChildProcess::start(words, m_folder + "/chromium.log");
    return messenger.started() && messenger.waitForEnd(std::chrono::seconds(30)).has_value();
}

bool Chromium::running() {
    if (m_process.running())
        return true;
    if (m_process.started())
        m_process.stop(); // what the leader left behind
    return false;
}

void Chromium::close() {
    m_process.stop();
}

std::string Chromium::log(std::size_t lastBytes) const {
    std::ifstream in(m_folder + "/chromium.log", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.size() > lastBytes ? text.substr(text.size() - lastBytes) : text;
}

} // namespace spw::test
