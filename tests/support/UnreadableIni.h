#pragma once
// Settings files the game finds but cannot read, as a user or an editor leaves them: a settings
// text saved as UTF-16, random bytes, and a text longer than an INI file may be (holes after the
// text, so the disk holds only the text).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFileReader.h"
#include "tests/support/TempDir.h"

namespace UnreadableIni {

struct Shape {
    const char* pcName;
    std::string kBytes;
    // The file's length: past the bytes it is a hole.
    uintmax_t uiLength;
};

// What a text editor writes when told to save as "Unicode": a byte order mark, then every byte of
// the text as a 16-bit unit, low byte first.
inline std::string Utf16(const std::string& kText) {
    std::string kBytes = "\xFF\xFE";
    for (const char c : kText) {
        kBytes += c;
        kBytes += '\0';
    }
    return kBytes;
}

// Bytes of a fixed seed, the same on every run.
inline std::string RandomBytes(size_t uiCount) {
    std::mt19937 kGenerator(7);
    std::string kBytes(uiCount, '\0');
    for (char& c : kBytes) c = static_cast<char>(kGenerator() & 0xFF);
    return kBytes;
}

// The three shapes of a settings text.
inline std::vector<Shape> Shapes(const std::string& kText) {
    const std::string kRandom = RandomBytes(4000);
    const std::string kUtf16 = Utf16(kText);
    return {{"the text saved as UTF-16", kUtf16, kUtf16.size()},
            {"random bytes", kRandom, kRandom.size()},
            {"the text and holes past the most an INI text may be", kText,
             uintmax_t(CVeskIniFileReader::MOST_TEXT_BYTES) + 4096}};
}

// Writes the shape's file (its folder made); false on failure.
inline bool Put(const std::string& kPath, const Shape& kShape) {
    std::error_code kError;
    std::filesystem::create_directories(std::filesystem::path(kPath).parent_path(), kError);
    if (!WriteWholeFile(kPath, kShape.kBytes)) return false;
    std::filesystem::resize_file(kPath, kShape.uiLength, kError);
    return !kError;
}

// Whether the file holds the shape's bytes and length as written. Only the bytes written are read
// back: the holes read as zeros.
inline bool Kept(const std::string& kPath, const Shape& kShape) {
    std::error_code kError;
    if (std::filesystem::file_size(kPath, kError) != kShape.uiLength || kError) return false;
    std::string kBytes(kShape.kBytes.size(), '\0');
    FILE* pkFile = fopen(kPath.c_str(), "rb");
    if (!pkFile) return false;
    const size_t uiRead = fread(kBytes.data(), 1, kBytes.size(), pkFile);
    fclose(pkFile);
    return uiRead == kBytes.size() && kBytes == kShape.kBytes;
}

}  // namespace UnreadableIni
