#pragma once
// Writes one file of a generated data set: the folders on its way are made, the file is replaced
// whole. The demo data and the menu data write through it.
#include <string>

// kRelative is below kRoot with '/' separators; false when the file could not be written whole.
bool WriteDataFile(const std::string& kRoot, const std::string& kRelative, const std::string& kBytes);
