#include "game/database/CFixedRecord.h"

#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/database/CFixedPropertyType.h"

const CFixedRecord::CSharedDefaults* CFixedRecord::s_pkSharedDefaults = nullptr;

CFixedRecord::CSharedDefaults::CSharedDefaults(const CFixedRecord& kDefaults, const CVeskIniSection& kSection)
    : m_kDefaults(kDefaults), m_kSection(kSection) {
    s_pkSharedDefaults = this;
}

CFixedRecord::CSharedDefaults::~CSharedDefaults() { s_pkSharedDefaults = nullptr; }

CFixedRecord::CFixedRecord() { m_spIdProperty = Add<CFixedPropIntType>("Id"); }

CFixedRecord::~CFixedRecord() = default;

void CFixedRecord::AddProperty(CVeskRCPtr<CFixedProperty>& out, const VeskString& kName,
                               const CFixedPropertyType& kType) {
    // The defaults were made by the same factory, so the property at this index is this one's
    // column; the name is compared all the same.
    const int iIndex = m_kProperties.GetCount();
    CFixedProperty* pkModel = s_pkSharedDefaults && iIndex < s_pkSharedDefaults->m_kDefaults.GetPropertyCount()
                                  ? s_pkSharedDefaults->m_kDefaults.GetProperty(iIndex)
                                  : nullptr;
    if (pkModel && pkModel->GetName() == kName) {
        if (!s_pkSharedDefaults->m_kSection.FindEntry(kName.GetText())) {
            out = pkModel;
        } else {
            kType.Create(out, pkModel->GetName());
        }
    } else {
        kType.Create(out, kName);
    }
    // Records keep raw typed pointers to their properties, so a property the array could not take
    // must not be handed out.
    if (!m_kProperties.Add(out)) VeskLowLevelAbort("out of memory for a record's properties", __FILE__, __LINE__);
}

void CFixedRecord::Read(CVeskIniSection& kSection, CFixedProperty::MissingKey eMissing) {
    for (int i = 0; i < m_kProperties.GetCount(); ++i) m_kProperties[i]->Read(kSection, eMissing);
}
