#pragma once
// A game object with optional physics and sound. While the level's physics runs it copies its
// physical pose into its node every frame, its sound follows the node, and when neither moves it
// leaves the update list until something activates it again. Race entities, vehicles, sirens,
// props and spawn points derive from it.
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/objects/CVeskGameObject.h"
#include "game/objects/CVeskSoundProperty.h"

class CVeskGameObjectPhysics;

class CVeskGameObjectEntity : public CVeskGameObject {
public:
    CVeskGameObjectEntity(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CVeskGameObjectEntity() override;

    void Update(const CVeskGameFrameInfo& kInfo) override;
    void SetEnabled(bool bEnabled) override;
    void OnLevelCreated() override;
    // True while enabled with a movable physical object or a sound that needs calls every frame.
    virtual bool IsMoving() const;

    CVeskGameObjectPhysics* GetPhysics() const { return m_pkPhysics; }
    // The entity takes the part and deletes a previous one.
    void SetPhysics(CVeskGameObjectPhysics* pkPhysics);
    CVeskSoundProperty* GetSoundProperty() const { return m_spSound.Get(); }
    void SetSoundProperty(CVeskSoundProperty* pkSound) { m_spSound = pkSound; }

private:
    CVeskGameObjectPhysics* m_pkPhysics = nullptr;
    CVeskRCPtr<CVeskSoundProperty> m_spSound;
};
