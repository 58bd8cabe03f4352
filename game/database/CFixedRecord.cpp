#include "game/database/CFixedRecord.h"

#include "Libraries/vesksupport2/VeskLog.h"
#include "game/database/CFixedPropertyType.h"

CFixedRecord::CFixedRecord() { m_spIdProperty = Add<CFixedPropIntType>("Id"); }

CFixedRecord::~CFixedRecord() = default;

void CFixedRecord::AddProperty(CVeskRCPtr<CFixedProperty>& out, const VeskString& kName,
                               const CFixedPropertyType& kType) {
    kType.Create(out, kName);
    // Records keep raw typed pointers to their properties, so a property the array could not take
    // must not be handed out.
    if (!m_kProperties.Add(out)) VeskLowLevelAbort("out of memory for a record's properties", __FILE__, __LINE__);
}

void CFixedRecord::Read(CVeskIniSection& kSection) {
    for (int i = 0; i < m_kProperties.GetCount(); ++i) m_kProperties[i]->Read(kSection);
}
