/*
 * Implements the float controller's streaming, comparison, cloning and key lookup over a shared
 * SgFloatData. LoadBinary reads the data's link id, and LinkObject, called afterwards, installs
 * the object through SetFloatData. Derived controllers call LookupValue with the scaled time the
 * base controller computed. The lookup keeps m_uiLastIdx as its cached position, so every change
 * to the keys resets it to 0.
 */
#include "Libraries/SgSDK/animation/SgFloatController.h"

#include "Libraries/SgSDK/animation/SgFloatKey.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"

SG_IMPLEMENT_RTTI(SgFloatController, SgTimeController);

SgFloatController::~SgFloatController() = default;

void SgFloatController::LoadBinary(SgStream& kStream) {
    SgTimeController::LoadBinary(kStream);
    // Only the id is read here; LinkObject later turns it into the data object.
    kStream.ReadLinkID();
}

void SgFloatController::LinkObject(SgStream& kStream) {
    SgTimeController::LinkObject(kStream);
    SetFloatData(kStream.GetObjectFromLinkID<SgFloatData>());
}

bool SgFloatController::RegisterStreamables(SgStream& kStream) {
    if (!SgTimeController::RegisterStreamables(kStream)) return false;
    // A failed base registration stops here; with no data there is nothing more to register.
    if (m_spData) m_spData->RegisterStreamables(kStream);
    return true;
}

void SgFloatController::SaveBinary(SgStream& kStream) {
    SgTimeController::SaveBinary(kStream);
    kStream.SaveLinkID(m_spData);
}

bool SgFloatController::IsEqual(const SgObject* pkObject) const {
    if (!SgTimeController::IsEqual(pkObject)) return false;
    const SgFloatController* pkOther = SgDynamicCast<SgFloatController>(pkObject);
    if (!pkOther) return false;
    // A controller with data and one without compare unequal.
    if (!m_spData || !pkOther->m_spData) return !m_spData && !pkOther->m_spData;
    return m_spData->IsEqual(pkOther->m_spData);
}

void SgFloatController::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgTimeController::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
}

void SgFloatController::AddRangeKeys(const SgAnimRange& kRange) {
    if (!m_spData) return;
    m_spData->InsertKeysAtRange(kRange);
    // The inserted keys change the array, so the cached index could point into the wrong segment;
    // the lookup starts over.
    m_uiLastIdx = 0;
}

void SgFloatController::SetFloatData(SgFloatData* pkData) {
    m_spData = pkData;
    m_uiLastIdx = 0;
}

void SgFloatController::CopyMembers(SgFloatController* pkClone) {
    SgTimeController::CopyMembers(pkClone);
    // The clone's m_uiLastIdx keeps its default of 0, so its first lookup searches from the first
    // key.
    pkClone->m_spData = m_spData;
}

bool SgFloatController::LookupValue(float& rfValue) {
    if (!m_spData) return false;
    unsigned int uiCount = 0;
    unsigned int uiType = 0;
    const SgAnimKey* pkKeys = m_spData->GetKeys(uiCount, uiType);
    // With no keys, rfValue is left as the caller had it.
    if (!pkKeys || uiCount == 0) return false;
    // m_uiLastIdx is updated in place for the next call.
    rfValue = SgLookupFloatKeys(m_fScaledTime, pkKeys, uiType, uiCount, m_uiLastIdx);
    return true;
}
