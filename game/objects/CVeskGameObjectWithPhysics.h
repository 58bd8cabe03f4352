#pragma once
// A scene node that became a physical object: fixed (inactive, static visibility) or movable, in
// which case its node follows the physics every frame while the level's physics runs. Start/end
// movers and waiting objects derive from it.
#include "game/objects/CVeskGameObject.h"
#include "game/objects/CVeskGameObjectPhysics.h"

class CVeskGameObjectWithPhysics : public CVeskGameObject {
public:
    CVeskGameObjectWithPhysics(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CVeskGameObjectWithPhysics() override;

    void Update(const CVeskGameFrameInfo& kInfo) override;
    void OnLevelCreated() override;

    CVeskGameObjectPhysics& GetPhysics() { return m_kPhysics; }
    const CVeskGameObjectPhysics& GetPhysics() const { return m_kPhysics; }

private:
    CVeskGameObjectPhysics m_kPhysics;
};
