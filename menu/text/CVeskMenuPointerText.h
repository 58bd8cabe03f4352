#pragma once
// The menu level's pointer text, read as INI text named after a control: the carousels and the
// slider take the item or position a pointer press chose from its section "Mouse". Nothing in the
// framework fills the text, so the hooks read nothing until something does.
#include <cstdint>

class CVeskMenuControl;

class CVeskMenuPointerText {
public:
    // The integer of the key in section "Mouse"; false without a menu level, section or key.
    static bool ReadInt(const CVeskMenuControl* pkControl, const char* pcKey, int32_t& riValue);
};
