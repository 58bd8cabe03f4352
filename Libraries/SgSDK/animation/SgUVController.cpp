/*
 * Drives a texture-coordinate animation. Update only marks the controller pending once the time
 * gate lets the time through, and ApplyDeferredUpdate later rewrites the coordinates of the target
 * geometry's chosen texture set from the SgUVData keys. Because the coordinates are rewritten in
 * place, the data's applied values record what the coordinates hold now, and each application maps
 * from those to the new ones. Lookups start from per-channel last indices, which are reset
 * whenever the keys or the data change.
 */
#include "Libraries/SgSDK/animation/SgUVController.h"

#include <cfloat>

#include "Libraries/SgSDK/animation/SgControllerTimeGate.h"
#include "Libraries/SgSDK/animation/SgFloatKey.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/SgSDK/geometry/SgGeometry.h"
#include "Libraries/SgSDK/geometry/SgGeometryData.h"

SG_IMPLEMENT_RTTI(SgUVController, SgTimeController);

SgUVController::~SgUVController() = default;

SgObject* SgUVController::CreateObject() { return new SgUVController; }

SgObject* SgUVController::CreateClone() {
    SgUVController* pkClone = new SgUVController;
    CopyMembers(pkClone);
    pkClone->m_usTextureSet = m_usTextureSet;
    pkClone->m_spData = m_spData;
    // The clone's last indices would refer to the original's lookups, so they start over at 0.
    pkClone->ResetIndices();
    pkClone->ComputeKeyRange();
    return pkClone;
}

void SgUVController::LoadBinary(SgStream& kStream) {
    SgTimeController::LoadBinary(kStream);
    m_usTextureSet = kStream.ReadU16();
    // Only the link id is read here; LinkObject turns it into the data once the objects are
    // loaded.
    kStream.ReadLinkID();
}

void SgUVController::LinkObject(SgStream& kStream) {
    SgTimeController::LinkObject(kStream);
    SetUVData(kStream.GetObjectFromLinkID<SgUVData>());
}

bool SgUVController::RegisterStreamables(SgStream& kStream) {
    if (!SgTimeController::RegisterStreamables(kStream)) return false;
    if (m_spData) m_spData->RegisterStreamables(kStream);
    return true;
}

void SgUVController::SaveBinary(SgStream& kStream) {
    SgTimeController::SaveBinary(kStream);
    kStream.WriteU16(m_usTextureSet);
    kStream.SaveLinkID(m_spData);
}

bool SgUVController::IsEqual(const SgObject* pkObject) const {
    if (!SgTimeController::IsEqual(pkObject)) return false;
    const SgUVController* pkOther = SgDynamicCast<SgUVController>(pkObject);
    if (!pkOther || m_usTextureSet != pkOther->m_usTextureSet) return false;
    // Two missing data objects count as equal; one missing alone does not.
    if (!m_spData || !pkOther->m_spData) return !m_spData && !pkOther->m_spData;
    return m_spData->IsEqual(pkOther->m_spData);
}

void SgUVController::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgTimeController::GetViewerStrings(kStrings);
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
    kStrings.Add(SgViewerString("m_usTextureSet", m_usTextureSet));
}

void SgUVController::Update(float fTime) {
    if (SgPassTimeGate(*this, fTime)) m_bPending = true;
}

void SgUVController::SetTarget(SgObjectNET* pkTarget) {
    // The applied values live in the data, which clones' controllers share, so a new target resets
    // them for every holder of that data.
    if (m_spData) m_spData->ResetAppliedValues();
    SgTimeController::SetTarget(pkTarget);
}

void SgUVController::ApplyDeferredUpdate() {
    if (!m_bPending || !m_spData) return;
    const SgGeometry* pkGeometry = SgDynamicCast<SgGeometry>(m_pTarget);
    SgGeometryData* pkModelData = pkGeometry ? pkGeometry->GetModelData() : nullptr;
    // A target that is not geometry, or a texture set past the model data's count, leaves the
    // coordinates alone and the update still pending.
    if (!pkModelData || m_usTextureSet >= pkModelData->GetTextureSets()) return;
    SgPoint2* pkCoords = pkModelData->GetTextureSet(m_usTextureSet);
    if (!pkCoords) return;

    const float uo = Lookup(SgUVData::U_OFFSET, U_OFFSET_INDEX, 0.0f);
    const float vo = Lookup(SgUVData::V_OFFSET, V_OFFSET_INDEX, 0.0f);
    const float su = Lookup(SgUVData::U_TILING, U_TILING_INDEX, 1.0f);
    const float sv = Lookup(SgUVData::V_TILING, V_TILING_INDEX, 1.0f);
    // These are what the coordinates hold now; the formula below undoes them and applies the new
    // values in one step.
    const float puo = m_spData->GetAppliedValue(SgUVData::U_OFFSET);
    const float pvo = m_spData->GetAppliedValue(SgUVData::V_OFFSET);
    const float psu = m_spData->GetAppliedValue(SgUVData::U_TILING);
    const float psv = m_spData->GetAppliedValue(SgUVData::V_TILING);
    // Coordinates tiled to 0 cannot be scaled back; their axis keeps its scale rather than
    // dividing by 0.
    const float m = psu != 0.0f ? su / psu : 1.0f;
    const float n = psv != 0.0f ? sv / psv : 1.0f;

    const unsigned short usCount = pkModelData->GetVertexCount();
    for (unsigned short i = 0; i < usCount; ++i) {
        SgPoint2& kCoord = pkCoords[i];
        // Applying m to a coordinate already tiled by psu and offset by puo gives su u0 + (1 -
        // su)/2 - uo, as if tiled from the stored u0. For example, with psu 1, puo 0, su 2 (m 2)
        // and uo 0, u 0.5 stays 0.5 and u 0.25 goes to 0, so tiling doubles about the centre.
        kCoord.x = m * kCoord.x + (1.0f - m) / 2.0f - uo + m * puo;
        kCoord.y = n * kCoord.y + (1.0f - n) / 2.0f + vo - n * pvo;
    }
    m_spData->SetAppliedValue(SgUVData::U_OFFSET, uo);
    m_spData->SetAppliedValue(SgUVData::V_OFFSET, vo);
    m_spData->SetAppliedValue(SgUVData::U_TILING, su);
    m_spData->SetAppliedValue(SgUVData::V_TILING, sv);
    // The pending mark is cleared only after a full application, so an early return above keeps it
    // for the next draw.
    pkModelData->MarkAsChanged(SgGeometryData::CHANGED_TEXTURES);
    m_bPending = false;
}

void SgUVController::AddRangeKeys(const SgAnimRange& kRange) {
    if (!m_spData) return;
    m_spData->InsertKeysAtRange(kRange);
    // Inserted keys shift the arrays, so the last indices are reset.
    ResetIndices();
}

bool SgUVController::IsTargetTypeValid() const { return SgDynamicCast<SgGeometry>(m_pTarget) != nullptr; }

void SgUVController::ComputeKeyRange() {
    float fLo = FLT_MAX;
    float fHi = -FLT_MAX;
    for (unsigned int i = 0; m_spData && i < SgUVData::CHANNEL_COUNT; ++i) {
        unsigned int uiCount = 0;
        unsigned int uiType = 0;
        const SgAnimKey* pkKeys = m_spData->GetKeys(static_cast<SgUVData::Channel>(i), uiCount, uiType);
        if (!pkKeys || uiCount == 0) continue;
        // Each channel's first and last keys bound it; for example, U offset keys at 0 and 2 with
        // V tiling keys at 1 and 5 give a range of 0 to 5.
        const float fFirst = pkKeys->m_fTime;
        const float fLast = SgKeyAt(pkKeys, uiCount - 1)->m_fTime;
        if (fFirst < fLo) fLo = fFirst;
        if (fLast > fHi) fHi = fLast;
    }
    m_fLoKeyTime = fLo;
    m_fHiKeyTime = fHi;
}

void SgUVController::SetUVData(SgUVData* pkData) {
    m_spData = pkData;
    ResetIndices();
}

float SgUVController::Lookup(SgUVData::Channel eChannel, Index eIndex, float fDefault) {
    unsigned int uiCount = 0;
    unsigned int uiType = 0;
    // Called only after ApplyDeferredUpdate has checked that the data exists.
    const SgAnimKey* pkKeys = m_spData->GetKeys(eChannel, uiCount, uiType);
    if (!pkKeys || uiCount == 0) return fDefault;
    // The index slot differs from the channel number (U tiling is channel 2 but index 1); each
    // slot keeps its channel's last-found key as the start of the next search.
    return SgLookupFloatKeys(m_fScaledTime, pkKeys, uiType, uiCount, m_auiLastIdx[eIndex]);
}

void SgUVController::ResetIndices() {
    for (unsigned int& ruiIndex : m_auiLastIdx) ruiIndex = 0;
}
