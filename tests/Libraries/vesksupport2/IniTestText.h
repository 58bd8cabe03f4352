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

// A settings file in the shapes the game's files take: a comment, blanks around "=", a tab, an
// ignored line, lists, a value holding "=", and a section name used twice.
inline const char kRepresentative[] =
    "// Settings of the test car\r\n"
    "[General]\r\n"
    "Name = Test Car \r\n"
    "Menu Mode=2\r\n"
    "  Speed\t= 12.50\r\n"
    "; old value\r\n"
    "\r\n"
    "[Sound]\n"
    "Volume=80\n"
    "Files = a.wav,b.wav , c.wav\n"
    "[General]\r\n"
    "Extra=k=v";

inline const char kRepresentativeSaved[] =
    "[General]\r\n"
    "Name=Test Car\r\n"
    "Menu Mode=2\r\n"
    "Speed=12.50\r\n"
    "\r\n"
    "[Sound]\r\n"
    "Volume=80\r\n"
    "Files=a.wav,b.wav , c.wav\r\n"
    "\r\n"
    "[General]\r\n"
    "Extra=k=v\r\n"
    "\r\n";
