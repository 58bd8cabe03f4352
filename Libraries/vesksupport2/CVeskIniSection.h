#pragma once
// One section of an INI file: its name and its entries in file order. Each entry is one held
// string "key=value" (VeskIniEntry.h): in the blocks of its file's arena when the section belongs
// to a file (CVeskIniArena.h), else on the heap. Duplicate keys may exist; lookups take the first
// match.
// An entry's key stays as it was added (VeskIniEntrySetValue keeps it): the key index beside the
// list relies on that.
//
// Two families of getters: the plain ones return the default for a missing key and leave the
// section alone; the ...OrAdd ones append the key with its default text, so that a file saved
// afterwards carries every key it was asked for. Their result is always read back from the
// entry's text, so a float default comes back rounded to the decimals written.
#include <string_view>

#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskIniArena.h"
#include "Libraries/vesksupport2/CVeskIniNameIndex.h"
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/VeskString.h"

class CVeskIniSection : public CVeskObjectNoCopy {
public:
    explicit CVeskIniSection(const VeskString& name);
    // A section whose entries are made in the arena, which must outlive the section.
    CVeskIniSection(const VeskString& name, CVeskIniArena* arena);
    ~CVeskIniSection();

    const VeskString& GetName() const { return m_kName; }
    // The name's length up to its first NUL, as names compare; kept since look-ups ask it often.
    int GetNameLength() const { return m_iNameLength; }
    int GetEntryCount() const { return m_iEntryCount; }
    VeskString* GetEntry(int index) const { return m_ppEntries[index]; }

    // The first entry whose key equals the key without regard to case, or null.
    VeskString* FindEntry(const char* key) const;
    // Appends the entry key "=" value; returns it.
    VeskString* AddEntry(const char* key, const VeskString& value);
    // The same over texts as they stand in a line.
    VeskString* AddEntry(std::string_view key, std::string_view value);
    // Appends count entries made in the section's arena, in their order, whose pointers lie in a
    // list of that arena (CVeskIniArena::MakeList) that holds nothing else of another section:
    // the section reads them where they lie, and a later run that follows on in the same list
    // only lengthens its view. Entries added otherwise move the view to a list of its own.
    void UseEntries(VeskString** entries, int count);

    bool GetBool(const char* key, bool defaultValue) const;
    int GetInt(const char* key, int defaultValue) const;
    float GetFloat(const char* key, float defaultValue) const;
    VeskString GetString(const char* key, const char* defaultValue) const;
    VeskString GetString(const char* key, const VeskString& defaultValue) const;

    bool GetBoolOrAdd(const char* key, bool defaultValue);
    int GetIntOrAdd(const char* key, int defaultValue);
    float GetFloatOrAdd(const char* key, float defaultValue);
    VeskString GetStringOrAdd(const char* key, const char* defaultValue);
    VeskString GetStringOrAdd(const char* key, const VeskString& defaultValue);

    // The entry of the key, appended with the default text first when missing: booleans as "1" or
    // "0", integers "%d", floats with the given number of decimals.
    VeskString* GetOrAddBoolEntry(const char* key, bool defaultValue);
    VeskString* GetOrAddIntEntry(const char* key, int defaultValue);
    VeskString* GetOrAddFloatEntry(const char* key, float defaultValue, int decimals);
    VeskString* GetOrAddStringEntry(const char* key, const char* defaultValue);
    VeskString* GetOrAddStringEntry(const char* key, const VeskString& defaultValue);

private:
    CVeskIniName KeyAt(int position) const;
    // The position of the first entry of the key, or -1.
    int FindPosition(CVeskIniName key) const;
    // The value text of the first entry of the key, or null.
    const char* FindValue(const char* key) const;
    // Appends copies of the pointers to the section's own list.
    void AppendEntries(VeskString* const* entries, int count);
    [[noreturn]] static void OutOfMemory();

    VeskString m_kName;
    int m_iNameLength;
    CVeskIniArena* m_pkArena = nullptr;
    // The entries: in m_kOwned, or a run of an arena list (UseEntries).
    VeskString** m_ppEntries = nullptr;
    int m_iEntryCount = 0;
    CVeskArray<VeskString*> m_kOwned;
    mutable CVeskIniNameIndex m_kIndex;  // of the entries' keys
};

// Plain getters that also take a null section, giving the default.
bool VeskIniSectionGetBool(const CVeskIniSection* section, const char* key, bool defaultValue);
int VeskIniSectionGetInt(const CVeskIniSection* section, const char* key, int defaultValue);
float VeskIniSectionGetFloat(const CVeskIniSection* section, const char* key, float defaultValue);
VeskString VeskIniSectionGetString(const CVeskIniSection* section, const char* key, const char* defaultValue);
