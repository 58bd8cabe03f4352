#pragma once
// Where the menu data kit puts its files, and the one way it writes them.
//
// "Menu" resolves to data/Menu/ by the shell's rule and "MenuIni" and "MenuVrf" to data/menu/; paths
// resolve without regard to case, so every menu file goes into the one folder data/menu/ (two
// folders that differ only in case would make the lookup ambiguous).
#include <string>

namespace PelvorMenuData {

inline constexpr const char* kMenuFolder = "data/menu/";

// The bytes as the file at the path below the root, its folders made as needed.
bool WriteMenuFile(const std::string& kRoot, const std::string& kRelative, const std::string& kBytes);

}  // namespace PelvorMenuData
