#pragma once
// A trigger volume: a fixed physical object made a phantom of the kit, whose listener reports the
// physical objects entering and leaving it. Triggers and detection phantoms derive from it and
// override the two reports.
#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "game/objects/CVeskGameObject.h"
#include "game/objects/CVeskGameObjectPhantomPhysics.h"

class CPhysicalObject;
class CVeskGamePhantomListener;
class PkPhantom;

class CVeskGameObjectPhantom : public CVeskGameObject {
public:
    CVeskGameObjectPhantom(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CVeskGameObjectPhantom() override;

    // Both run inside the physics step; the base does nothing.
    virtual void OnPhantomEnter(CPhysicalObject* pkOther, PkPhantom* pkController);
    virtual void OnPhantomLeave(CPhysicalObject* pkOther, PkPhantom* pkController);
    // Move the phantom, keeping its rotation or taking the given one, and put the node there
    // (updated at the level's last update time).
    virtual void SetPhantomPosition(const SgPoint3& kPosition);
    virtual void SetPhantomTransform(const SgPoint3& kPosition, const SgMatrix3& kRotation);

    CVeskGameObjectPhantomPhysics& GetPhysics() { return m_kPhysics; }
    CVeskGamePhantomListener* GetListener() const { return m_pkListener; }
    void SetListener(CVeskGamePhantomListener* pkListener) { m_pkListener = pkListener; }
    // Called by the listener as it goes.
    void ForgetListener() { m_pkListener = nullptr; }

private:
    CVeskGameObjectPhantomPhysics m_kPhysics;
    CVeskGamePhantomListener* m_pkListener = nullptr;
};
