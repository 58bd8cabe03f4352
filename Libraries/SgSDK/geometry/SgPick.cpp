/*
 * Owns the pick's result records: it creates each one on the heap, deletes them all on clear, and
 * tracks the record added most recently.
 */
#include "Libraries/SgSDK/geometry/SgPick.h"

SgPick::~SgPick() {
    ClearResultsArray();
    m_spRoot = nullptr;
}

void SgPick::ClearResultsArray() {
    for (unsigned int i = 0; i < m_kResults.GetSize(); ++i) delete m_kResults.GetAt(i);
    m_kResults.RemoveAll();
    // Reset so that it never points at a deleted record.
    m_pkLastRecord = nullptr;
}

SgPick::Record* SgPick::AddRecord(SgAVObject* pkObject) {
    Record* pkRecord = new Record;
    if (!pkRecord) return nullptr;
    pkRecord->m_spObject = pkObject;
    if (m_kResults.AddFirstEmpty(pkRecord) < 0) {
        delete pkRecord;
        return nullptr;
    }
    m_pkLastRecord = pkRecord;
    return pkRecord;
}
