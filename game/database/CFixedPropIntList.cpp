#include "game/database/CFixedPropIntList.h"

#include <cstring>
#include <strings.h>

#include "Libraries/vesksupport2/VeskLog.h"
#include "game/database/CFixedDatabaseState.h"
#include "game/database/CFixedPropInt.h"

CFixedPropIntList::~CFixedPropIntList() = default;

const VeskString& CFixedPropIntList::GetTypeName() const { return CFixedDatabaseState::Get().m_kIntListTypeName; }

void CFixedPropIntList::Read(CVeskIniSection& kSection, MissingKey eMissing) {
    const char* pcText = FindValueText(kSection, "Empty", eMissing);
    ParseValues(pcText ? pcText : "Empty");
}

int32_t CFixedPropIntList::GetAt(int iIndex) const {
    return iIndex >= 0 && iIndex < m_kValues.GetCount() ? m_kValues[iIndex] : 0;
}

int64_t CFixedPropIntList::CountItems(const char* pcText) {
    if (!pcText) return 0;
    const char* pcComma = strchr(pcText, ',');
    const size_t uiFirst = pcComma ? static_cast<size_t>(pcComma - pcText) : strlen(pcText);
    if (uiFirst == 0 || (uiFirst == 5 && strncasecmp(pcText, "Empty", 5) == 0)) return 0;
    int64_t iItems = 1;
    for (; pcComma; pcComma = strchr(pcComma + 1, ',')) ++iItems;
    return iItems;
}

void CFixedPropIntList::ParseValues(const char* pcText) {
    m_kValues.Clear(true);
    const int64_t iItems = CountItems(pcText);
    if (iItems == 0) return;
    // Sized once: growing by doubling would hold up to three times the list while it moves.
    const int iKept = static_cast<int>(iItems < kMaxItems ? iItems : kMaxItems);
    if (!m_kValues.Reserve(iKept)) VeskLowLevelAbort("out of memory for an integer list", __FILE__, __LINE__);
    // An item's number ends at the latest at its ',', so each item is read where it starts.
    // The room is there, so the appends cannot fail.
    for (const char* pcItem = pcText;; ++pcItem) {
        m_kValues.Add(CFixedPropInt::ParseValue(pcItem));
        if (m_kValues.GetCount() == iKept) break;
        pcItem = strchr(pcItem, ',');
    }
}

void CFixedPropIntListType::Create(CVeskRCPtr<CFixedProperty>& out, const VeskString& kName) const {
    out = new CFixedPropIntList(kName);
}
