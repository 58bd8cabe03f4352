/*
 * Keeps a physical object frozen until its first event, then enables it and pushes it.
 * CreateObject builds the physics object through the base type and reads force, force delta and
 * direction from [SPOSimWait], adding missing keys as 0.0. It then freezes the kit body and marks
 * the object as dynamic. HandleEvent releases the object once, with a push strength drawn by
 * DrawStrength.
 */
#include "game/props/CVeskGameObjectSPOSimWait.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskRandom.h"
#include "game/objects/GameObjectCast.h"
#include "game/physics/CPhysicalObject.h"
#include "platform/physkit/PkBody.h"

CVeskGameObjectSPOSimWait::CVeskGameObjectSPOSimWait(const VeskString& kName, CVeskGameObjectType* pkType)
    : CVeskGameObjectWithPhysics(kName, pkType) {}

CVeskGameObjectSPOSimWait::~CVeskGameObjectSPOSimWait() = default;

float CVeskGameObjectSPOSimWait::DrawStrength() const {
    float fStrength = m_fForce;
    if (m_fForceDelta > 0.0f) {
        // A delta below 1 leaves no whole range to draw from: the strength is then the lower end.
        const int iRange = static_cast<int>(m_fForceDelta);
        const int iRandom = iRange > 0 ? CVeskRandom::Shared().Next() % iRange : 0;
        // For example, force 10 and delta 4 give a random value from 0 to 3 and a strength from 8
        // to 11. Delta 0.5 gives a range of 0 and a strength of 9.75.
        fStrength = static_cast<float>(iRandom) + m_fForce - m_fForceDelta * 0.5f;
    }
    return fStrength < 0.0f ? 0.0f : fStrength;
}

void CVeskGameObjectSPOSimWait::HandleEvent(intptr_t, const VeskString&) {
    if (m_bReleased) return;
    // The flag is set before the physics check, so even an event that finds no physical object
    // uses up the release.
    m_bReleased = true;
    CPhysicalObject* pkObject = GetPhysics().GetPhysicalObject();
    if (!pkObject) return;
    pkObject->SetEnabled(true);
    // With force 0 there is no push, whatever the delta.
    if (m_fForce > 0.0f) {
        const float fStrength = DrawStrength();
        // The direction is not normalised: direction (0,0,2) with strength 5 pushes with (0,0,10)
        // at the body's local origin.
        pkObject->PushAtLocalPoint(SgPoint3(0, 0, 0), SgPoint3(m_afDirection[0], m_afDirection[1], m_afDirection[2]) * fStrength);
    }
}

CVeskGameObjectSPOSimWaitType::CVeskGameObjectSPOSimWaitType() : CVeskGameObjectWithPhysicsType("SPOSimWait") {}

CVeskGameObjectSPOSimWaitType::~CVeskGameObjectSPOSimWaitType() = default;

CVeskGameObject* CVeskGameObjectSPOSimWaitType::NewInstance(const VeskString& kName) {
    return new CVeskGameObjectSPOSimWait(kName, this);
}

CVeskGameObject* CVeskGameObjectSPOSimWaitType::CreateObject(CVeskGameObjectDescription kDescription) {
    CVeskIniFile* pkIni = kDescription.m_pkIni;
    if (!pkIni) return nullptr;
    auto* pkObject = CastOrDelete<CVeskGameObjectSPOSimWait>(CVeskGameObjectWithPhysicsType::CreateObject(kDescription));
    if (!pkObject) return nullptr;
    CVeskIniSection* pkSection = pkIni->GetOrAddSection("SPOSimWait");
    pkObject->m_fForce = pkSection->GetStringOrAdd("force", "0.0").ToFloat();
    pkObject->m_fForceDelta = pkSection->GetStringOrAdd("forcedelta", "0.0").ToFloat();
    const char* apcDirection[3] = {"xdir", "ydir", "zdir"};
    for (int i = 0; i < 3; ++i) pkObject->m_afDirection[i] = pkSection->GetStringOrAdd(apcDirection[i], "0.0").ToFloat();
    if (CPhysicalObject* pkBody = pkObject->GetPhysics().GetPhysicalObject()) {
        if (pkBody->GetKitObject()) pkBody->GetKitObject()->Freeze();
    }
    pkObject->SetVizMode(CVeskGameObject::VIZ_DYNAMIC);
    return pkObject;
}
