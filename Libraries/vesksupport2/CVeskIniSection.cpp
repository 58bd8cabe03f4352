/*
 * Holds one INI section as an ordered list of pointers to "key=value" strings and finds keys
 * through FindPosition, which walks short lists and asks the name index from kIndexFrom entries
 * up. Entries live in the arena given at construction or as separate holders. The list may read a
 * caller's array in place (UseEntries) until an append copies it into m_kOwned. Plain getters
 * return the default for a missing key; the OrAdd getters first append the default as an entry and
 * then read back what is stored.
 */
#include "Libraries/vesksupport2/CVeskIniSection.h"

#include <cstdlib>
#include <cstring>

#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "Libraries/vesksupport2/VeskLog.h"

namespace {

// A default of 1/3 is stored as "0.33" and read back as 0.33.
constexpr int kFloatDecimals = 2;

// "Speed=5" gives "5"; an entry with no '=' gives the empty text at its end.
const char* ValueOf(const VeskString* entry) {
    const char* text = entry->GetText();
    while (*text && *text != '=') ++text;
    return *text ? text + 1 : text;
}

bool ReadBool(const VeskString* entry) { return VeskString(ValueOf(entry)).ToBool(); }
int ReadInt(const VeskString* entry) { return atoi(ValueOf(entry)); }
float ReadFloat(const VeskString* entry) { return static_cast<float>(atof(ValueOf(entry))); }

}  // namespace

CVeskIniSection::CVeskIniSection(const VeskString& name) : CVeskIniSection(name, nullptr) {}

CVeskIniSection::CVeskIniSection(const VeskString& name, CVeskIniArena* arena)
    : m_kName(name), m_iNameLength(static_cast<int>(strlen(m_kName.GetText()))), m_pkArena(arena) {}

CVeskIniSection::~CVeskIniSection() {
    // The arena's holders are only destroyed here; their room goes with the arena.
    for (int i = 0; i < m_iEntryCount; ++i) {
        if (m_pkArena) {
            m_ppEntries[i]->~VeskString();
        } else {
            VeskString::DeleteHolder(m_ppEntries[i]);
        }
    }
}

CVeskIniName CVeskIniSection::KeyAt(int position) const {
    const VeskString& entry = *m_ppEntries[position];
    // The index hashes and compares only these key bytes.
    return {entry.GetText(), VeskIniEntryKeyLength(entry)};
}

// Lists too short for the index are walked. An entry's key is the text before its first '=', so
// an entry whose text goes on with '=' right after the length asked for is compared over that
// length alone, without looking for its '='; a key asked with an '=' in it matches no entry. Only
// an entry that ends right there is measured.
int CVeskIniSection::FindPosition(CVeskIniName key) const {
    if (m_iEntryCount >= CVeskIniNameIndex::kIndexFrom)
        return m_kIndex.FindFirst(key, m_iEntryCount, [this](int i) { return KeyAt(i); });
    if (memchr(key.pcText, '=', static_cast<size_t>(key.iLength))) return -1;
    for (int i = 0; i < m_iEntryCount; ++i) {
        const VeskString& entry = *m_ppEntries[i];
        // An entry at least as long as the key makes text[key.iLength] readable, at worst its
        // terminating NUL.
        if (entry.GetLength() < key.iLength) continue;
        const char* text = entry.GetText();
        const char after = text[key.iLength];
        // Asking "Speed": "speed=5" has '=' after five bytes and matches once folded; "Speedy=1"
        // has 'y' there and is skipped; "Speed" alone ends there and is measured.
        if (after == '=' ? CVeskIniNameIndex::Equal({text, key.iLength}, key)
                         : after == '\0' && CVeskIniNameIndex::Equal(KeyAt(i), key))
            return i;
    }
    return -1;
}

VeskString* CVeskIniSection::FindEntry(const char* key) const {
    if (!key) return nullptr;
    const int position = FindPosition({key, static_cast<int>(strlen(key))});
    return position >= 0 ? m_ppEntries[position] : nullptr;
}

// The found entry's key is as long as the key asked for, so its value starts right after that
// many bytes and the "=" (an entry holding no "=" has an empty value, as ValueOf reads it): the
// plain getters need not look for it again.
const char* CVeskIniSection::FindValue(const char* key) const {
    if (!key) return nullptr;
    const int length = static_cast<int>(strlen(key));
    const int position = FindPosition({key, length});
    if (position < 0) return nullptr;
    const char* text = m_ppEntries[position]->GetText();
    // Asking "Speed" of "speed=5" points at "5"; of an entry "Speed" it points at its NUL, an
    // empty value.
    return text[length] == '=' ? text + length + 1 : text + length;
}

void CVeskIniSection::AppendEntries(VeskString* const* entries, int count) {
    // A view of a list moves to the section's own list first.
    if (m_ppEntries != m_kOwned.GetData() && !m_kOwned.Append(m_ppEntries, m_iEntryCount)) OutOfMemory();
    if (!m_kOwned.Append(entries, count)) OutOfMemory();
    // Append may move the owned array, so the list pointer is taken again every time.
    m_ppEntries = m_kOwned.GetData();
    m_iEntryCount = m_kOwned.GetCount();
}

void CVeskIniSection::UseEntries(VeskString** entries, int count) {
    if (count <= 0) return;
    const int first = m_iEntryCount;
    // The first batch is read in place, so the caller's array must stay valid while it is the
    // list.
    if (first == 0) {
        m_ppEntries = entries;
        m_iEntryCount = count;
    } else if (m_ppEntries != m_kOwned.GetData() && m_ppEntries + first == entries) {
        m_iEntryCount += count;
    } else {
        AppendEntries(entries, count);
    }
    // Each new position is reported; with no index yet Added does nothing, and a later Build
    // covers them all.
    for (int i = first; i < m_iEntryCount; ++i) m_kIndex.Added(i, [this](int j) { return KeyAt(j); });
}

VeskString* CVeskIniSection::AddEntry(std::string_view key, std::string_view value) {
    VeskString* held = m_pkArena ? m_pkArena->MakeEntry(key, value) : VeskString::NewHolder(key, '=', value);
    // Aborts rather than return null, so callers never see a missing entry here.
    if (!held) OutOfMemory();
    AppendEntries(&held, 1);
    // Reported after the append, so KeyAt can read the new entry.
    m_kIndex.Added(m_iEntryCount - 1, [this](int i) { return KeyAt(i); });
    return held;
}

void CVeskIniSection::OutOfMemory() { VeskLowLevelAbort("CVeskIniSection: out of memory", __FILE__, __LINE__); }

VeskString* CVeskIniSection::AddEntry(const char* key, const VeskString& value) {
    // A null key is added as an empty key.
    return AddEntry(std::string_view(key ? key : ""),
                    std::string_view(value.GetText(), static_cast<size_t>(value.GetLength())));
}

bool CVeskIniSection::GetBool(const char* key, bool defaultValue) const {
    const char* value = FindValue(key);
    return value ? VeskString(value).ToBool() : defaultValue;
}

int CVeskIniSection::GetInt(const char* key, int defaultValue) const {
    const char* value = FindValue(key);
    // atoi reads the leading digits: "12abc" gives 12, a value with none gives 0.
    return value ? atoi(value) : defaultValue;
}

float CVeskIniSection::GetFloat(const char* key, float defaultValue) const {
    const char* value = FindValue(key);
    return value ? static_cast<float>(atof(value)) : defaultValue;
}

VeskString CVeskIniSection::GetString(const char* key, const char* defaultValue) const {
    const char* value = FindValue(key);
    return value ? VeskString(value) : VeskString(defaultValue);
}

VeskString CVeskIniSection::GetString(const char* key, const VeskString& defaultValue) const {
    const char* value = FindValue(key);
    return value ? VeskString(value) : defaultValue;
}

VeskString* CVeskIniSection::GetOrAddBoolEntry(const char* key, bool defaultValue) {
    VeskString* entry = FindEntry(key);
    // An existing entry wins whatever its text; only a missing key is written, as "1" or "0".
    return entry ? entry : AddEntry(key, VeskString(defaultValue ? "1" : "0"));
}

VeskString* CVeskIniSection::GetOrAddIntEntry(const char* key, int defaultValue) {
    VeskString* entry = FindEntry(key);
    // A default of 42 is stored as "Key=42".
    return entry ? entry : AddEntry(key, VeskString::Format("%d", defaultValue));
}

VeskString* CVeskIniSection::GetOrAddFloatEntry(const char* key, float defaultValue, int decimals) {
    VeskString* entry = FindEntry(key);
    return entry ? entry : AddEntry(key, VeskString::Format("%.*f", decimals, static_cast<double>(defaultValue)));
}

VeskString* CVeskIniSection::GetOrAddStringEntry(const char* key, const char* defaultValue) {
    VeskString* entry = FindEntry(key);
    return entry ? entry : AddEntry(key, VeskString(defaultValue));
}

VeskString* CVeskIniSection::GetOrAddStringEntry(const char* key, const VeskString& defaultValue) {
    VeskString* entry = FindEntry(key);
    return entry ? entry : AddEntry(key, defaultValue);
}

bool CVeskIniSection::GetBoolOrAdd(const char* key, bool defaultValue) {
    // Read back from the stored entry, so an existing value, not the default, is returned.
    return ReadBool(GetOrAddBoolEntry(key, defaultValue));
}

int CVeskIniSection::GetIntOrAdd(const char* key, int defaultValue) {
    return ReadInt(GetOrAddIntEntry(key, defaultValue));
}

float CVeskIniSection::GetFloatOrAdd(const char* key, float defaultValue) {
    return ReadFloat(GetOrAddFloatEntry(key, defaultValue, kFloatDecimals));
}

VeskString CVeskIniSection::GetStringOrAdd(const char* key, const char* defaultValue) {
    // Returns a copy of the stored value, the text after the entry's first '='.
    return VeskString(ValueOf(GetOrAddStringEntry(key, defaultValue)));
}

VeskString CVeskIniSection::GetStringOrAdd(const char* key, const VeskString& defaultValue) {
    return VeskString(ValueOf(GetOrAddStringEntry(key, defaultValue)));
}

// A null section gives the default without any look-up.
bool VeskIniSectionGetBool(const CVeskIniSection* section, const char* key, bool defaultValue) {
    return section ? section->GetBool(key, defaultValue) : defaultValue;
}

int VeskIniSectionGetInt(const CVeskIniSection* section, const char* key, int defaultValue) {
    return section ? section->GetInt(key, defaultValue) : defaultValue;
}

float VeskIniSectionGetFloat(const CVeskIniSection* section, const char* key, float defaultValue) {
    return section ? section->GetFloat(key, defaultValue) : defaultValue;
}

VeskString VeskIniSectionGetString(const CVeskIniSection* section, const char* key, const char* defaultValue) {
    return section ? section->GetString(key, defaultValue) : VeskString(defaultValue);
}
