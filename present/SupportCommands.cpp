#include "present/SupportCommands.h"

#include "platform/Files.h"
#include "present/BuildInfo.h"
#include "settings/Settings.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace spw {

namespace fs = std::filesystem;

std::string featureRequestAddress() {
    return build::featureRequestAddress;
}

std::string websiteAddress() {
    return build::makerSiteAddress;
}

std::string gamePageAddress() {
    return build::gamePageAddress;
}

std::string instructionsFile(const std::string& programFolder) {
    // The user's guide beside the program (unpacked into a folder of its own, or in its build
    // folder), or in the documentation folder of the prefix it is installed in (<prefix>/bin and
    // <prefix>/share/doc/spinwright).
    for (const std::string& candidate :
         {programFolder + "/docs/guide.html",
          programFolder + "/../share/doc/spinwright/docs/guide.html"}) {
        std::error_code error;
        const fs::path path = pathFromUtf8(candidate);
        if (!fs::is_regular_file(path, error))
            continue;
        const fs::path canonical = fs::canonical(path, error);
        if (!error)
            return displayPath(canonical);
    }
    return {};
}

InstructionsTarget instructionsTarget(const std::string& programFolder) {
    std::string guide = instructionsFile(programFolder);
    if (guide.empty())
        return {{}, build::instructionsAddress};
    return {std::move(guide), {}};
}

std::string addressNotOpenedMessage(const std::string& address, const std::string& why) {
    return "The web browser did not open\n" + address + "\n\n" + why +
           "\n\nOpen it in your browser yourself, or set a default browser.";
}

bool bugReportCanBeSaved(const std::string& text) {
    return std::any_of(text.begin(), text.end(),
                       [](unsigned char c) { return std::isspace(c) == 0; });
}

std::string bugReportSavedStatus(const std::string& path) {
    return "Thank you. The report was saved as " + path + ".";
}

std::string bugReportFailedStatus(const std::string& folder) {
    return "The report could not be saved in " + folder +
           ". Your text is still here: copy it, or try again.";
}

std::string bugReportText(const std::string& origin, const std::string& contact,
                          const std::string& text, std::time_t when) {
    const std::tm parts = localCalendarParts(when);
    char date[64];
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", &parts);
    return std::string(build::ProgramName) + build::EditionLabel + " bug report\nDate: " + date +
           "\nFrom: " + origin + "\nContact: " + contact + "\n\n" + text + "\n";
}

std::string saveBugReport(const std::string& folder, const std::string& origin,
                          const std::string& contact, const std::string& text, std::time_t when) {
    if (folder.empty() || !makeSettingsFolder(folder))
        return {};
    const std::tm parts = localCalendarParts(when);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &parts);

    // An earlier report is never replaced: with every name of that second taken, none is saved.
    std::string path;
    for (int n = 1; n < 1000 && path.empty(); ++n) {
        std::string name = folder + "/bug-report-" + stamp;
        if (n > 1)
            name += '-' + std::to_string(n);
        name += ".txt";
        if (isMissing(name))
            path = std::move(name);
    }
    if (path.empty())
        return {};
    const std::string report = bugReportText(origin, contact, text, when);
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(report.data()), report.size());
    return writeFileAtomically(path, bytes) ? path : std::string();
}

} // namespace spw
