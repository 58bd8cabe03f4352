#pragma once
// What the owners of key arrays (the key data classes) do with a channel of keys: read and write
// its records in a stream record, and free its array. A channel's stream form is its count (u32)
// and, when the count is not 0, its key type (u32) and the records; the count is the owner's to
// read and write, since some owners write the type for a count of 0 as well.
#include "Libraries/SgSDK/animation/SgAnimKey.h"

class SgStream;

// After the count was read: reads the key type and the records, and fills their derived values
// (a count of 0 reads the type alone, for the owners that store it). Null for no keys, when the
// file is short, when no memory was had (the records are passed over), or when the file is
// damaged: a key type above 4, a kind no registration fills, or keys of a type that has none.
// pcRecord names the record in the log line of a damaged file.
SgAnimKey* SgLoadKeyRecords(SgStream& kStream, unsigned int uiContent, unsigned int uiCount, unsigned int& ruiType,
                            const char* pcRecord);
// The key type and the records; no records for a kind that has none.
void SgSaveKeyRecords(SgStream& kStream, unsigned int uiContent, const SgAnimKey* pkKeys, unsigned int uiCount,
                      unsigned int uiType);
// Frees an array of any kind, an Euler array's axis arrays first; null is ignored.
void SgDeleteKeys(unsigned int uiContent, unsigned int uiType, SgAnimKey* pkKeys, unsigned int uiCount);

// One channel of a key data object, its fields in stream order: count, array, type. The owner
// frees the array (Delete) before it goes.
struct SgKeyChannel {
    unsigned int m_uiNumKeys = 0;
    SgAnimKey* m_pkKeys = nullptr;
    unsigned int m_uiKeyType = 0;

    // The channel's stream form. A count of 0 leaves the channel as it was; otherwise the keys
    // read replace the channel's, and a read that gives none leaves it empty.
    void Load(SgStream& kStream, unsigned int uiContent, const char* pcRecord);
    void Save(SgStream& kStream, unsigned int uiContent) const;
    // Equal counts and types, and every pair of keys equal by the kind's IsKeyEqual.
    bool IsEqual(const SgKeyChannel& kOther, unsigned int uiContent) const;
    // Frees the channel's array and takes the given one; a null array or a count of 0 leaves the
    // channel empty (count, array and type 0), and an array given with a count of 0 is freed.
    void Replace(unsigned int uiContent, SgAnimKey* pkKeys, unsigned int uiCount, unsigned int uiType);
    void Delete(unsigned int uiContent) { Replace(uiContent, nullptr, 0, 0); }
};

// Fails the load as damaged, with a log line naming the file, the record and the offset.
void SgReportKeyDamage(SgStream& kStream, const char* pcRecord, const char* pcWhat);
