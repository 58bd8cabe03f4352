#pragma once
// An INI entry is one heap-held string: the key, "=", the value. Keeping the pair as one string
// lets the parser store a line without splitting it; these helpers take it apart on demand.
#include "Libraries/vesksupport2/VeskString.h"

// The length of the key: the text before the first "=" (the whole entry when it holds none).
int VeskIniEntryKeyLength(const VeskString& entry);
// The text before the first "=".
VeskString VeskIniEntryKey(const VeskString& entry);
// The text after the first "=" (which may itself hold "=").
VeskString VeskIniEntryValue(const VeskString& entry);
// Rebuilds the entry as its key, "=" and the new value.
void VeskIniEntrySetValue(VeskString& entry, const VeskString& value);
// True when the entry's key equals the key, letters compared without regard to case; a key that
// merely starts the entry's key does not match.
bool VeskIniEntryKeyEquals(const VeskString& entry, const char* key);

// The value read as a list of items separated by ",".
int VeskIniEntryListCount(const VeskString& entry);
int VeskIniEntryListInt(const VeskString& entry, int index);
float VeskIniEntryListFloat(const VeskString& entry, int index);
void VeskIniEntryListString(const VeskString& entry, VeskString& out, int index);
