#pragma once
// Writing a value into a section whatever it held before. The getters add a missing key with its
// default and leave a present one alone; callers that must force a value (a setting the program
// overrides, a value derived from other data) use this instead.
#include "Libraries/vesksupport2/VeskString.h"

class CVeskIniSection;

// The key's entry now holds the value: the first entry of that key is rewritten, or a new one is
// added at the end when there is none. Returns the entry; null (and nothing done) without a section.
VeskString* VeskIniSectionSetString(CVeskIniSection* section, const char* key, const VeskString& value);
