#pragma once
// Uncompressed TGA files from RGBA pixels (0xRRGGBBAA, top row first): 32 and 24 bits true colour
// (the 24-bit form drops alpha), 8 bits through a 24-bit colour map of 256 entries that starts with
// the colours used (at most 256 of them). The engine's TGA reader reads all three back.
#include <cstdint>
#include <string>
#include <vector>

// Empty for another depth, too many colours for 8 bits, or pixels that do not fill the size.
std::string TgaImageBytes(int iWidth, int iHeight, int iBits, const std::vector<uint32_t>& kPixels);
