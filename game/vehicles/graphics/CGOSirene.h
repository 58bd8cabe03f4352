#pragma once
// A police car's siren: coronas lit one after the other in the order of their ids, each for its
// on-time with a dark gap between two, the lenses connected to a corona glowing with it, and a
// looping siren sound that follows the car. The siren adapter switches it with the car's siren
// control; switched off, the lit corona goes dark and the sound stops.
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/effects/CGlowableObject.h"
#include "game/world/CRaceGameObjectEntity.h"
#include "sound/CSndSource.h"

class CVeskGameObjectCorona;

class CGOSirene : public CRaceGameObjectEntity {
public:
    // The scene nodes of a car's model hang under a node named so.
    static constexpr const char* CAR_ROOT_PREFIX = "VehicleRoot";

    struct Entry {
        CVeskObjectRef m_kCorona;
        // May be none.
        CVeskRCPtr<CGlowableObject> m_spGlowable;
        bool m_bLit = false;
    };

    CGOSirene(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CGOSirene() override;

    // The corona cycle at the frame's game time, then the sound at the car root in metres, then
    // the update children (the coronas).
    void Update(const CVeskGameFrameInfo& kInfo) override;
    // Off: the lit corona and its lenses go dark and the sound stops. The object is active while
    // enabled.
    void SetEnabled(bool bEnabled) override;

    // Appended dark, or lit when the siren is enabled.
    void AddCorona(CVeskGameObjectCorona* pkCorona);
    // The entry glows with this lens from now on; an index without an entry is ignored.
    void ConnectGlowable(int iEntry, CGlowableObject* pkGlowable);
    // Lights or darkens the entry's corona and its lens.
    void SwitchEntry(int iEntry, bool bOn);
    void SetTimes(float fOnTime, float fSwitchTime) {
        m_fCoronaOnTime = fOnTime;
        m_fCoronaSwitchTime = fSwitchTime;
    }
    void SetSound(CSndSource* pkSound, bool b3D) {
        m_spSound = pkSound;
        m_bSound3D = b3D;
    }
    // The nearest ancestor of the node whose name begins with CAR_ROOT_PREFIX.
    void FindCarRoot(SgNode* pkNode);

    bool IsSirenEnabled() const { return m_bSirenEnabled; }
    int GetCurrentPosition() const { return m_iCurrentPosition; }
    int GetEntryCount() const { return m_kEntries.GetCount(); }
    const Entry& GetEntry(int i) const { return *m_kEntries[i]; }
    CVeskGameObjectCorona* GetCorona(int i) const;
    CSndSource* GetSound() const { return m_spSound.Get(); }
    bool IsSound3D() const { return m_bSound3D; }
    SgNode* GetCarRoot() const { return m_spCarRoot; }
    float GetCoronaOnTime() const { return m_fCoronaOnTime; }
    float GetCoronaSwitchTime() const { return m_fCoronaSwitchTime; }

private:
    bool m_bSirenEnabled = false;
    int m_iCurrentPosition = 0;
    float m_fLastSwitchTime = 0.0f;
    float m_fCoronaOnTime = 0.0f;
    float m_fCoronaSwitchTime = 0.0f;
    CVeskRCPtr<CSndSource> m_spSound;
    bool m_bSound3D = true;
    SgPoint3 m_kPreviousSoundPosition{0.0f, 0.0f, 0.0f};
    SgPointer<SgNode> m_spCarRoot;
    CVeskArray<Entry*> m_kEntries;
};
