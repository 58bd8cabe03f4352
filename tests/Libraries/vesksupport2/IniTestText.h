#pragma once
// Shared helpers of the INI tests: a file's sections and entries as one text, to compare whole
// files at once.
#include <string>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"

// "[name]" then one "key=value" line per entry, for every section, each line ended by "\n".
inline std::string IniDump(const CVeskIniFile& file) {
    std::string out;
    for (int s = 0; s < file.GetSectionCount(); ++s) {
        const CVeskIniSection* section = file.GetSection(s);
        out += "[" + std::string(section->GetName().GetText()) + "]\n";
        for (int e = 0; e < section->GetEntryCount(); ++e) out += std::string(section->GetEntry(e)->GetText()) + "\n";
    }
    return out;
}

// The file's messages, each followed by "\n".
inline std::string IniMessages(const CVeskIniFile& file) {
    std::string out;
    for (int i = 0; i < file.GetMessageCount(); ++i) out += std::string(file.GetMessage(i).GetText()) + "\n";
    return out;
}
