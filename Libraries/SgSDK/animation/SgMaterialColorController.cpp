/*
 * Drives one colour of an SgMaterialProperty from the position keys of a shared SgPosData.
 * LoadBinary only reads the link id, and LinkObject resolves it through SetPosData, which also
 * resets the cached key index m_uiLastIdx. Update passes the time gate and looks up the keys at
 * m_fScaledTime, starting from m_uiLastIdx. It then clamps each component and writes the colour
 * chosen by the field bits unless the blocked bit is set. SetPosData and AddRangeKeys both restart
 * the lookup at index 0, because the keys it pointed into may have changed.
 */
#include "Libraries/SgSDK/animation/SgMaterialColorController.h"

#include "Libraries/SgSDK/animation/SgControllerTimeGate.h"
#include "Libraries/SgSDK/animation/SgPosKey.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/SgSDK/render/SgMaterialProperty.h"

SG_IMPLEMENT_RTTI(SgMaterialColorController, SgTimeController);

namespace {

// The field bits and the blocked bit together: the constructor clears them and IsEqual compares
// them as one value.
constexpr unsigned short SELECTOR_MASK =
    SgMaterialColorController::FIELD_MASK | SgMaterialColorController::BLOCKED_MASK;

// Written so that NaN fails the first test and becomes 0.
float ClampComponent(float fValue) {
    // Examples: -0.2 gives 0, 1.3 gives 1 and 0.5 stays 0.5.
    if (!(fValue >= 0.0f)) return 0.0f;
    return fValue > 1.0f ? 1.0f : fValue;
}

}  // namespace

SgMaterialColorController::SgMaterialColorController() {
    // Only the selector bits are changed; the base's other flag bits keep what the base
    // constructor set.
    m_usFlags = static_cast<unsigned short>(m_usFlags & ~SELECTOR_MASK);
}

SgMaterialColorController::~SgMaterialColorController() = default;

SgObject* SgMaterialColorController::CreateObject() { return new SgMaterialColorController; }

SgObject* SgMaterialColorController::CreateClone() {
    SgMaterialColorController* pkClone = new SgMaterialColorController;
    CopyMembers(pkClone);
    // The clone points at the same SgPosData, and its m_uiLastIdx starts at 0 from the member
    // initializer.
    pkClone->m_spData = m_spData;
    return pkClone;
}

void SgMaterialColorController::LoadBinary(SgStream& kStream) {
    SgTimeController::LoadBinary(kStream);
    // The id is not kept here: LinkObject later asks the stream for the object of the next id, so
    // ids must be read in the order LinkObject takes them.
    kStream.ReadLinkID();
}

void SgMaterialColorController::LinkObject(SgStream& kStream) {
    SgTimeController::LinkObject(kStream);
    // Goes through SetPosData so the cached key index is reset along with the data.
    SetPosData(kStream.GetObjectFromLinkID<SgPosData>());
}

bool SgMaterialColorController::RegisterStreamables(SgStream& kStream) {
    if (!SgTimeController::RegisterStreamables(kStream)) return false;
    // The data's own registration result is ignored; only the base can make this return false.
    if (m_spData) m_spData->RegisterStreamables(kStream);
    return true;
}

void SgMaterialColorController::SaveBinary(SgStream& kStream) {
    SgTimeController::SaveBinary(kStream);
    // A null m_spData still writes an id, so the record keeps its layout.
    kStream.SaveLinkID(m_spData);
}

bool SgMaterialColorController::IsEqual(const SgObject* pkObject) const {
    if (!SgTimeController::IsEqual(pkObject)) return false;
    const SgMaterialColorController* pkOther = SgDynamicCast<SgMaterialColorController>(pkObject);
    if (!pkOther || (m_usFlags & SELECTOR_MASK) != (pkOther->m_usFlags & SELECTOR_MASK)) return false;
    // Two controllers without data are equal; one with and one without are not.
    if (!m_spData || !pkOther->m_spData) return !m_spData && !pkOther->m_spData;
    return m_spData->IsEqual(pkOther->m_spData);
}

void SgMaterialColorController::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgTimeController::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
}

void SgMaterialColorController::Update(float fTime) {
    // The gate is called before the data check, so it runs even when there is no data.
    if (!SgPassTimeGate(*this, fTime) || !m_spData) return;
    unsigned int uiCount = 0;
    unsigned int uiType = 0;
    const SgAnimKey* pkKeys = m_spData->GetKeys(uiCount, uiType);
    if (!pkKeys || uiCount == 0) return;
    // m_uiLastIdx is handed to the lookup as its starting point into the keys.
    const SgPoint3 kValue = SgLookupPosKeys(m_fScaledTime, pkKeys, uiType, uiCount, m_uiLastIdx);
    const SgColor kColor(ClampComponent(kValue.x), ClampComponent(kValue.y), ClampComponent(kValue.z));

    // Blocking is tested after the lookup, so a blocked controller still does the key lookup and
    // only skips the write.
    SgMaterialProperty* pkMaterial = SgDynamicCast<SgMaterialProperty>(m_pTarget);
    if (!pkMaterial || GetBlocked()) return;
    // The field is two bits, so its four values are exactly the four cases.
    switch (GetField()) {
        case AMB:
            pkMaterial->SetAmbientColor(kColor);
            break;
        case DIFF:
            pkMaterial->SetDiffuseColor(kColor);
            break;
        case SPEC:
            pkMaterial->SetSpecularColor(kColor);
            break;
        case SELF_ILLUM:
            pkMaterial->SetEmittance(kColor);
            break;
    }
}

void SgMaterialColorController::AddRangeKeys(const SgAnimRange& kRange) {
    if (!m_spData) return;
    m_spData->InsertKeysAtRange(kRange);
    // Inserted keys shift the key indices, so the cached index is reset to 0.
    m_uiLastIdx = 0;
}

bool SgMaterialColorController::IsTargetTypeValid() const {
    return SgDynamicCast<SgMaterialProperty>(m_pTarget) != nullptr;
}

void SgMaterialColorController::SetPosData(SgPosData* pkData) {
    m_spData = pkData;
    m_uiLastIdx = 0;
}
