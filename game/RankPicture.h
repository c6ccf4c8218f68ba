#pragma once

#include "platform/Image.h"

#include <string>

namespace spw {

// The file the rank picture is kept in between runs: rankFilePath() unless set otherwise. Tools
// and tests that must leave the user's picture alone set another path, or "" for none (the
// picture then lives in memory only).
std::string rankImageFile();
void setRankImageFile(std::string path);
void useDefaultRankImageFile();

// The picture in `path`: none when the path is empty, or the file is missing, truncated, larger
// than the RANK box or otherwise unreadable (a file that is there but refused is reported on
// stderr).
Image readRankPicture(const std::string& path);
// Writes `rank`, when there is one, as a 24-bit BMP through a temporary file, so a failed write
// leaves the old file whole.
void writeRankPicture(const Image& rank, const std::string& path);

} // namespace spw
