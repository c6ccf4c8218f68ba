#pragma once

// The addresses and texts that belong to a build of Spinwright rather than to its code: the edition
// it serves, where its links lead and what its About box says. Change them here and nowhere else.

// The build gives the one version number (the project's, in CMake) to every program and test.
#ifndef SPW_VERSION
#error "SPW_VERSION comes from the build (CMake's project version)"
#endif

namespace spw::build {

// The name and version as the window's caption and the About box show them.
inline constexpr const char* ProgramName = "Spinwright " SPW_VERSION;
// Follows the program's name in the window's caption and in the About box. The demo build serves
// no portal edition, and the narrow window's caption has no room to spare.
inline constexpr const char* EditionLabel = "";
// The game portal's name, the one item of the "Rooms" menu.
inline constexpr const char* PortalName = "Demo Slots";

inline constexpr const char* gamePageAddress = "https://demo-slots.example/play";
inline constexpr const char* makerSiteAddress = "https://www.spinwright.example/";
inline constexpr const char* contactPageAddress = "https://www.spinwright.example/support";
inline constexpr const char* featureRequestAddress = "https://www.spinwright.example/ideas";
// Opened by "Instructions" when the user's guide did not come with the program.
inline constexpr const char* instructionsAddress = "https://www.spinwright.example/help";

inline constexpr const char* websiteLinkText = "www.spinwright.example";
inline constexpr const char* supportAddressText = "support@spinwright.example";
inline constexpr const char* copyrightText =
    "Copyright \u00A9 2024\u20132026 The Spinwright developers.\nMIT licence.";
// The program is free to copy under the MIT licence (LICENSE); the warning says what copyright
// still asks.
inline constexpr const char* legalWarningText =
    "Warning: this program is protected by copyright law. Copies must keep the copyright notice "
    "and the MIT licence that come with it (LICENSE).";
inline constexpr const char* trademarkText =
    "Demo Slots and the names of other game services are trademarks of their respective "
    "owners. Spinwright is not affiliated with them.";

} // namespace spw::build
