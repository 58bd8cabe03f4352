#include "game/database/CFixedPropIntList.h"

#include <cstring>
#include <strings.h>

#include "Libraries/vesksupport2/VeskLog.h"
#include "game/database/CFixedDatabaseState.h"
#include "game/database/CFixedPropInt.h"

CFixedPropIntList::~CFixedPropIntList() = default;

const VeskString& CFixedPropIntList::GetTypeName() const { return CFixedDatabaseState::Get().m_kIntListTypeName; }

void CFixedPropIntList::Read(CVeskIniSection& kSection) { ParseValues(ReadValueText(kSection, "Empty").GetText()); }

int32_t CFixedPropIntList::GetAt(int iIndex) const {
    return iIndex >= 0 && iIndex < m_kValues.GetCount() ? m_kValues[iIndex] : 0;
}

void CFixedPropIntList::ParseValues(const char* pcText) {
    m_kValues.Clear(true);
    if (!pcText) return;
    const char* pcComma = strchr(pcText, ',');
    const size_t uiFirst = pcComma ? static_cast<size_t>(pcComma - pcText) : strlen(pcText);
    if (uiFirst == 0 || (uiFirst == 5 && strncasecmp(pcText, "Empty", 5) == 0)) return;
    // An item's number ends at the latest at its ',', so each item is read where it starts.
    for (const char* pcItem = pcText;; ++pcItem) {
        if (!m_kValues.Add(CFixedPropInt::ParseValue(pcItem)))
            VeskLowLevelAbort("out of memory for an integer list", __FILE__, __LINE__);
        pcItem = strchr(pcItem, ',');
        if (!pcItem) break;
    }
}

void CFixedPropIntListType::Create(CVeskRCPtr<CFixedProperty>& out, const VeskString& kName) const {
    out = new CFixedPropIntList(kName);
}
