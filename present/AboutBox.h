#pragma once

// The About box without its toolkit: its texts, where they stand (in dialog units) and where its
// two links lead. The Qt box (app/CAboutDlg) and the Win32 box draw the same from these.

#include <string>

namespace spw {

inline constexpr const char* AboutTitle = "About Spinwright";
// The box's size in dialog units.
inline constexpr int AboutWidth = 237;
inline constexpr int AboutHeight = 140;

// A place in dialog units (x, y, width, height), as the box's template gives it.
struct DialogPlace {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool contains(int atX, int atY) const {
        return atX >= x && atX < x + width && atY >= y && atY < y + height;
    }
};

// The bold line beside the icon: the program's name, version and edition.
std::string aboutNameText();
inline constexpr DialogPlace AboutIconPlace{11, 17, 0, 0}; // the 32 x 32 program icon
inline constexpr DialogPlace AboutNamePlace{40, 10, 119, 8};
inline constexpr DialogPlace AboutCopyrightPlace{40, 25, 181, 25}; // build::copyrightText
inline constexpr DialogPlace AboutOkPlace{180, 7, 50, 14};
inline constexpr const char* AboutContactCaption = "Contact";
inline constexpr DialogPlace AboutContactCaptionPlace{9, 51, 88, 8};
inline constexpr const char* AboutWebsiteCaption = "Website";
inline constexpr DialogPlace AboutWebsiteCaptionPlace{137, 51, 88, 8};
// The two notices, centred in sunken frames in a small extra-light face (about 10 pixels to the
// em): build::legalWarningText and build::trademarkText.
inline constexpr DialogPlace AboutLegalPlace{7, 74, 223, 24};
inline constexpr DialogPlace AboutTrademarkPlace{7, 99, 223, 37};

// The links, painted in blue (0, 0, 255) centred in their areas; a click inside one opens its
// address, and the cursor is a hand over them.
enum class AboutLink { None, Website, Contact };
DialogPlace aboutLinkPlace(AboutLink link);
// The text painted for the link (the web site's name, the support e-mail address).
const char* aboutLinkText(AboutLink link);
// The address a click on the link opens; empty for None.
const char* aboutLinkAddress(AboutLink link);
// The link under a point given in dialog units; None between and outside them.
AboutLink aboutLinkAt(int x, int y);

} // namespace spw
