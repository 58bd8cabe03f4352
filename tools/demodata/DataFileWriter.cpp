/*
 * Makes the parent folders, then replaces the file with kBytes, written in binary.
 */
#include "tools/demodata/DataFileWriter.h"

#include <filesystem>
#include <fstream>

bool WriteDataFile(const std::string& kRoot, const std::string& kRelative, const std::string& kBytes) {
    const std::filesystem::path kPath = std::filesystem::path(kRoot) / kRelative;
    std::error_code kError;
    // A folder failure is not reported here; it shows up as the failed open below.
    std::filesystem::create_directories(kPath.parent_path(), kError);
    std::ofstream kOut(kPath, std::ios::binary | std::ios::trunc);
    kOut.write(kBytes.data(), static_cast<std::streamsize>(kBytes.size()));
    kOut.close();
    // Close flushes first, so the result also covers the last write.
    return static_cast<bool>(kOut);
}
