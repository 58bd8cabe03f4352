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

// Fails the load as damaged, with a log line naming the file, the record and the offset.
void SgReportKeyDamage(SgStream& kStream, const char* pcRecord, const char* pcWhat);
