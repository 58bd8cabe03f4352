/*
 * Implements a property that carries one optional block of renderer data it owns. The destructor
 * and SetRendererData delete the block held, and a clone gets its own block through the data's
 * Clone.
 */
#include "Libraries/SgSDK/render/SgRendererSpecificProperty.h"

SG_IMPLEMENT_RTTI(SgRendererSpecificProperty, SgProperty);

SgRendererSpecificProperty::RendererData::~RendererData() = default;

SgRendererSpecificProperty::~SgRendererSpecificProperty() { delete m_pkRendererData; }

SgObject* SgRendererSpecificProperty::CreateObject() { return new SgRendererSpecificProperty; }

SgObject* SgRendererSpecificProperty::CreateClone() {
    SgRendererSpecificProperty* pkClone = new SgRendererSpecificProperty;
    if (!pkClone) return nullptr;
    CopyMembers(pkClone);
    if (m_pkRendererData) pkClone->m_pkRendererData = m_pkRendererData->Clone();
    return pkClone;
}

// The renderer data is not compared: any two such properties the base calls equal are equal.
bool SgRendererSpecificProperty::IsEqual(const SgObject* pkObject) const {
    return SgProperty::IsEqual(pkObject) && SgDynamicCast<SgRendererSpecificProperty>(pkObject);
}

void SgRendererSpecificProperty::SetRendererData(RendererData* pkData) {
    // Same pointer again: returning early keeps the block from being deleted while it is still
    // held.
    if (pkData == m_pkRendererData) return;
    delete m_pkRendererData;
    m_pkRendererData = pkData;
}
