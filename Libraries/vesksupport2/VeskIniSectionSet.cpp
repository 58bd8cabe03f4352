/*
 * Forces a key's value in a section: an existing entry from GetOrAddStringEntry keeps its old
 * value, so it is rewritten afterwards.
 */
#include "Libraries/vesksupport2/VeskIniSectionSet.h"

#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"

VeskString* VeskIniSectionSetString(CVeskIniSection* section, const char* key, const VeskString& value) {
    if (!section) return nullptr;
    VeskString* entry = section->GetOrAddStringEntry(key, value);
    VeskIniEntrySetValue(*entry, value);
    return entry;
}
