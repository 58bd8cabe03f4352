/*
 * Splits an INI entry string at its first "=" into key and value, and reads the value as a
 * comma-separated list. Each helper finds the "=" again with strchr on every call. When there is
 * no "=", the key length and ValueText fall back to the whole entry as key and an empty value, so
 * such an entry still yields a key.
 */
#include "Libraries/vesksupport2/VeskIniEntry.h"

#include <cstring>

#include "Libraries/vesksupport2/CVeskIniValueList.h"
#include "Libraries/vesksupport2/VeskStringHelpers.h"

namespace {

const char* ValueText(const VeskString& entry) {
    const char* text = entry.GetText();
    const char* eq = strchr(text, '=');
    // Without "=" this points at the end of the text, giving an empty value: for "abc" the key is
    // "abc" and the value "".
    return eq ? eq + 1 : text + entry.GetLength();
}

}  // namespace

// Entries made by the parser and the getters always hold a "=".
int VeskIniEntryKeyLength(const VeskString& entry) {
    const char* text = entry.GetText();
    const char* eq = strchr(text, '=');
    return eq ? static_cast<int>(eq - text) : entry.GetLength();
}

VeskString VeskIniEntryKey(const VeskString& entry) { return VeskString(entry, 0, VeskIniEntryKeyLength(entry)); }

VeskString VeskIniEntryValue(const VeskString& entry) { return VeskString(ValueText(entry)); }

void VeskIniEntrySetValue(VeskString& entry, const VeskString& value) {
    entry = VeskIniEntryKey(entry) + "=" + value;
}

bool VeskIniEntryKeyEquals(const VeskString& entry, const char* key) {
    if (!key) return false;
    return StrNCmpFlag(entry.GetText(), VeskIniEntryKeyLength(entry), key, static_cast<int>(strlen(key)), 0) == 0;
}

int VeskIniEntryListCount(const VeskString& entry) { return VeskListItemCount(ValueText(entry), ','); }

int VeskIniEntryListInt(const VeskString& entry, int index) { return VeskListItemInt(ValueText(entry), ',', index); }

float VeskIniEntryListFloat(const VeskString& entry, int index) {
    return VeskListItemFloat(ValueText(entry), ',', index);
}

void VeskIniEntryListString(const VeskString& entry, VeskString& out, int index) {
    VeskListItemString(out, ValueText(entry), ',', index);
}
