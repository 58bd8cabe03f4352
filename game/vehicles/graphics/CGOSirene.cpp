/*
 * Runs one siren from a list of entries that the siren allocates and owns, each joining a corona,
 * an optional lens and a lit flag. SwitchEntry is the step that sets all three of an entry
 * together. Update walks the entries by game time: the current one stays lit for the on-time, goes
 * dark, and the next one lights after the switch time. While the siren is enabled and has a sound,
 * Update also moves that sound to the car root that FindCarRoot found, or to the siren's own node.
 * SetEnabled turns the current corona off and stops the sound.
 */
#include "game/vehicles/graphics/CGOSirene.h"

#include <cstring>

#include "game/objects/CVeskGameFrameInfo.h"
#include "game/shadows/CVeskSgCorona.h"
#include "game/vehicles/CVehicleBase.h"
#include "game/world/CVeskGameObjectCoronaType.h"
#include "sound/CSndEnginePC.h"

CGOSirene::CGOSirene(const VeskString& kName, CVeskGameObjectType* pkType) : CRaceGameObjectEntity(kName, pkType) {}

CGOSirene::~CGOSirene() {
    // The entries were made with new in AddCorona, so each is deleted here before the array is
    // emptied.
    for (int i = 0; i < m_kEntries.GetCount(); ++i) delete m_kEntries[i];
    m_kEntries.Clear(true);
    m_spSound = nullptr;
    m_spCarRoot = nullptr;
}

CVeskGameObjectCorona* CGOSirene::GetCorona(int i) const {
    // An index outside the entries gives null rather than touching the array.
    return i >= 0 && i < m_kEntries.GetCount() ? static_cast<CVeskGameObjectCorona*>(m_kEntries[i]->m_kCorona.Get())
                                               : nullptr;
}

void CGOSirene::AddCorona(CVeskGameObjectCorona* pkCorona) {
    auto* pkEntry = new Entry;
    pkEntry->m_kCorona = CVeskObjectRef(pkCorona);
    m_kEntries.Add(pkEntry);
    // The new entry is the last one, so its index is the count less one.
    SwitchEntry(m_kEntries.GetCount() - 1, m_bSirenEnabled);
}

void CGOSirene::ConnectGlowable(int iEntry, CGlowableObject* pkGlowable) {
    if (iEntry < 0 || iEntry >= m_kEntries.GetCount()) return;
    Entry* pkEntry = m_kEntries[iEntry];
    // A later call replaces the entry's lens, and a null lens leaves the entry with none.
    pkEntry->m_spGlowable = pkGlowable;
    // A lens shows the state of the corona it joins.
    if (pkGlowable) pkGlowable->SetGlowing(pkEntry->m_bLit);
}

void CGOSirene::SwitchEntry(int iEntry, bool bOn) {
    if (iEntry < 0 || iEntry >= m_kEntries.GetCount()) return;
    Entry* pkEntry = m_kEntries[iEntry];
    // The flag is set even when the corona has no scene light, because Update's cycle reads only
    // this flag.
    pkEntry->m_bLit = bOn;
    if (CVeskGameObjectCorona* pkCorona = GetCorona(iEntry)) {
        if (CVeskSgCorona* pkLight = pkCorona->GetCorona()) pkLight->m_bEnabled = bOn;
    }
    if (pkEntry->m_spGlowable.Get()) pkEntry->m_spGlowable->SetGlowing(bOn);
}

void CGOSirene::FindCarRoot(SgNode* pkNode) {
    // Cleared first, so a search that finds nothing leaves no root and Update falls back to the
    // siren's node.
    m_spCarRoot = nullptr;
    const size_t uiPrefix = std::strlen(CAR_ROOT_PREFIX);
    // The search starts at the parent, so the node itself is never taken even when its name
    // matches.
    for (SgNode* pkUp = pkNode ? pkNode->GetParent() : nullptr; pkUp; pkUp = pkUp->GetParent()) {
        // This is a prefix match: a node named "VehicleRoot_2" is taken.
        if (pkUp->GetName() && std::strncmp(pkUp->GetName(), CAR_ROOT_PREFIX, uiPrefix) == 0) {
            m_spCarRoot = pkUp;
            return;
        }
    }
}

void CGOSirene::SetEnabled(bool bEnabled) {
    m_bSirenEnabled = bEnabled;
    if (!bEnabled) {
        // Only switching off touches an entry; switching on lights nothing, and the next corona
        // lights when Update's switch time runs out.
        SwitchEntry(m_iCurrentPosition, false);
        if (m_spSound.Get() && CSndEnginePC::GetInstance()->IsStarted()) m_spSound->Stop();
    }
    SetActive(bEnabled);
    CRaceGameObjectEntity::SetEnabled(bEnabled);
}

void CGOSirene::Update(const CVeskGameFrameInfo& kInfo) {
    const float fTime = kInfo.m_fTime;
    if (!m_kEntries.IsEmpty()) {
        // The position stays within the entries because it only moves by the modulo below.
        if (m_kEntries[m_iCurrentPosition]->m_bLit) {
            if (fTime - m_fLastSwitchTime > m_fCoronaOnTime) {
                SwitchEntry(m_iCurrentPosition, false);
                m_fLastSwitchTime = fTime;
                // With three entries, position 2 moves to (2 + 1) % 3 = 0.
                m_iCurrentPosition = (m_iCurrentPosition + 1) % m_kEntries.GetCount();
            }
        } else if (fTime - m_fLastSwitchTime > m_fCoronaSwitchTime) {
            SwitchEntry(m_iCurrentPosition, true);
            m_fLastSwitchTime = fTime;
        }
    }

    if (m_bSirenEnabled && m_spSound.Get()) {
        // A siren found no car root follows its own node.
        const SgAVObject* pkPlace = m_spCarRoot ? static_cast<SgAVObject*>(m_spCarRoot) : GetNode();
        if (pkPlace) {
            // Scene units are divided by the level's unit scale: with a scale of 100, a translate
            // of (500, 0, 0) becomes (5, 0, 0).
            const SgPoint3 kPosition = pkPlace->GetWorldTranslate() / CVehicleBase::GetUnitScale(kInfo.m_pkLevel);
            // A stopped clock has no frame to divide by: the sound stands still.
            const SgPoint3 kVelocity = kInfo.m_fFrameStep > 0.0f
                                           ? (kPosition - m_kPreviousSoundPosition) / kInfo.m_fFrameStep
                                           : SgPoint3(0.0f, 0.0f, 0.0f);
            // Kept for the next frame's velocity. From (5, 0, 0) to (5.5, 0, 0) over a step of
            // 0.02, the velocity is (25, 0, 0).
            m_kPreviousSoundPosition = kPosition;
            m_spSound->SetPosition(kPosition);
            m_spSound->SetVelocity(kVelocity);
        }
        // A source that has stopped is started again on the next enabled frame.
        if (!m_spSound->IsPlaying()) m_spSound->Play(true);
    }
    // Not the entity's update: a siren without physics would take itself off the update list.
    CVeskGameObject::Update(kInfo);
}
