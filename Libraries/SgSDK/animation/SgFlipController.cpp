/*
 * Flips one map of a texturing property through a row of textures over time. Textures come from
 * links in the file or from AttachTexture. UpdateTiming derives the duration and the end time from
 * the row's size and the time per texture. Each update turns the scaled time into an index and
 * sets that texture on the chosen map. Every change to the row, the start time or the time per
 * texture goes through UpdateTiming, which keeps these values in step.
 */
#include "Libraries/SgSDK/animation/SgFlipController.h"

#include "Libraries/SgSDK/animation/SgControllerTimeGate.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"

SG_IMPLEMENT_RTTI(SgFlipController, SgTimeController);

SgFlipController::SgFlipController() = default;

SgFlipController::~SgFlipController() = default;

SgObject* SgFlipController::CreateObject() { return new SgFlipController; }

// The clone gets its start time, time per texture and textures field by field; CopyMembers does
// not cover them.
SgObject* SgFlipController::CreateClone() {
    SgFlipController* pkClone = new SgFlipController;
    CopyMembers(pkClone);
    // A clone that flipped another slot than its original would be no copy of it.
    pkClone->m_uiAffectedMap = m_uiAffectedMap;
    pkClone->m_fFlipStartTime = m_fFlipStartTime;
    pkClone->m_fTimePerTexture = m_fTimePerTexture;
    // The clone's low key time is set from the start time, as SetFlipStartTime would set it,
    // rather than copied from this controller's m_fLoKeyTime.
    pkClone->m_fLoKeyTime = m_fFlipStartTime;
    // The textures are added first, so that UpdateTiming works out the duration from the copied
    // row.
    for (unsigned int i = 0; i < m_kTextures.GetSize(); ++i) pkClone->m_kTextures.Add(m_kTextures.GetAt(i));
    pkClone->UpdateTiming();
    return pkClone;
}

void SgFlipController::LoadBinary(SgStream& kStream) {
    SgTimeController::LoadBinary(kStream);
    m_uiAffectedMap = kStream.ReadU32();
    m_fFlipStartTime = kStream.ReadF32();
    m_fTimePerTexture = kStream.ReadF32();
    // Only the link IDs are read here. The textures are looked up in LinkObject.
    kStream.ReadMultipleLinkIDs();
}

void SgFlipController::LinkObject(SgStream& kStream) {
    SgTimeController::LinkObject(kStream);
    const unsigned int uiCount = kStream.GetNumberOfLinkIDs();
    m_kTextures.RemoveAll();
    // A row that cannot be sized marks the stream damaged and stays empty.
    if (!m_kTextures.SetSize(uiCount)) {
        kStream.MarkDamaged();
        return;
    }
    // Slots take the linked objects in the saved order. UpdateTiming then sets the duration for
    // the loaded count.
    for (unsigned int i = 0; i < uiCount; ++i) m_kTextures.SetAt(i, kStream.GetObjectFromLinkID<SgTexture>());
    UpdateTiming();
}

bool SgFlipController::RegisterStreamables(SgStream& kStream) {
    if (!SgTimeController::RegisterStreamables(kStream)) return false;
    for (unsigned int i = 0; i < m_kTextures.GetSize(); ++i) {
        if (SgTexture* pkTexture = m_kTextures.GetAt(i)) pkTexture->RegisterStreamables(kStream);
    }
    return true;
}

void SgFlipController::SaveBinary(SgStream& kStream) {
    SgTimeController::SaveBinary(kStream);
    kStream.WriteU32(m_uiAffectedMap);
    kStream.WriteF32(m_fFlipStartTime);
    kStream.WriteF32(m_fTimePerTexture);
    // The count comes first, then one link ID per texture, the layout that LoadBinary's
    // ReadMultipleLinkIDs call consumes.
    kStream.WriteU32(m_kTextures.GetSize());
    for (unsigned int i = 0; i < m_kTextures.GetSize(); ++i) kStream.SaveLinkID(m_kTextures.GetAt(i));
}

bool SgFlipController::IsEqual(const SgObject* pkObject) const {
    if (!SgTimeController::IsEqual(pkObject)) return false;
    const SgFlipController* pkOther = SgDynamicCast<SgFlipController>(pkObject);
    // The textures themselves are not compared. Equal durations with equal non-zero times per
    // texture imply equal counts, for example 2 / 0.5 = 4 textures on both sides.
    return pkOther && m_uiAffectedMap == pkOther->m_uiAffectedMap && m_fFlipStartTime == pkOther->m_fFlipStartTime &&
           m_fDuration == pkOther->m_fDuration && m_fTimePerTexture == pkOther->m_fTimePerTexture;
}

void SgFlipController::Update(float fTime) {
    if (!SgPassTimeGate(*this, fTime)) return;
    const unsigned int uiCount = m_kTextures.GetSize();
    if (uiCount == 0) return;
    // A file may give a time per texture of 0; the division would then give no index at all, so
    // the row holds its first texture, as it does for a NaN time.
    unsigned int uiIndex = 0;
    if (m_fDuration != 0.0f) {
        // For example, 4 textures over a duration of 2 from a start of 0, at scaled time 1.3, give
        // 1.3 * 4 / 2 = 2.6 and so index 2. Times at or past the last slot's start clamp to 3, and
        // times before the start, or NaN, keep 0.
        const float fIndex = (m_fScaledTime - m_fLoKeyTime) * static_cast<float>(uiCount) / m_fDuration;
        if (fIndex >= static_cast<float>(uiCount - 1)) {
            uiIndex = uiCount - 1;
        } else if (fIndex >= 0.0f) {
            uiIndex = static_cast<unsigned int>(fIndex);
        }
    }
    // The index is stored before the target check, so it still moves when the target is no
    // texturing property.
    m_uiIndex = uiIndex;

    SgTexturingProperty* pkTexturing = SgDynamicCast<SgTexturingProperty>(m_pTarget);
    if (!pkTexturing) return;
    // A slot beyond the property's reads as empty.
    if (SgTexturingProperty::Map* pkMap = pkTexturing->GetMap(m_uiAffectedMap)) {
        pkMap->SetTexture(m_kTextures.GetAt(uiIndex));
    }
}

bool SgFlipController::IsTargetTypeValid() const { return SgDynamicCast<SgTexturingProperty>(m_pTarget) != nullptr; }

void SgFlipController::UpdateTiming() {
    // For example, 4 textures at 0.5 each give a duration of 2 and, from a start of 1, a high key
    // time of 3.
    m_fDuration = static_cast<float>(m_kTextures.GetSize()) * m_fTimePerTexture;
    m_fHiKeyTime = m_fFlipStartTime + m_fDuration;
    // A row that shrank below the stored index sends the index back to 0.
    if (m_uiIndex >= m_kTextures.GetSize()) m_uiIndex = 0;
}

// Appending lengthens the duration by one time per texture.
void SgFlipController::AttachTexture(SgTexture* pkTexture) {
    m_kTextures.Add(pkTexture);
    UpdateTiming();
}

void SgFlipController::SetFlipStartTime(float fTime) {
    m_fFlipStartTime = fTime;
    // The start time also becomes the low key time, which Update subtracts from the scaled time.
    m_fLoKeyTime = fTime;
    UpdateTiming();
}

void SgFlipController::SetTimePerTexture(float fTime) {
    // Changing the time per texture rescales the duration and the high key time, but not the
    // start.
    m_fTimePerTexture = fTime;
    UpdateTiming();
}
