#pragma once
// The adapters between a car model's effect placeholders and the effect objects they make:
// particle systems, coronas and sirens. An adapter remembers the effect kind its name stands for
// and the wheel it belongs to, and switches its effect. For now particle systems are made and
// switched in full; coronas and sirens only count their starts and stops, and no director steers
// the systems from the car's state: those come with the vehicle particle systems' own work.
#include <cstdint>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"

class CParticleSystem;
class CVeskGameLevel;
class CVeskGameObject;
class CVeskIniFile;

class CVehicleAbstractSFXAdapter : public CVeskRC {
public:
    explicit CVehicleAbstractSFXAdapter(const VeskString& kName, int iWheelIndex = -1, int iWheelPosition = -1);
    ~CVehicleAbstractSFXAdapter() override;

    virtual void Start() = 0;
    virtual void Stop() = 0;
    // The effect's game object, or null when it is gone or was never made.
    virtual CVeskGameObject* GetEffectObject() const;
    virtual void AttachToVehicle(CVeskGameObject*) {}
    // Makes the effect object from the placeholder and its settings; false when none was made.
    virtual bool Create(SgNode* pkNode, CVeskIniFile* pkIni, CVeskGameLevel* pkLevel) = 0;

    // Starts or stops only when the flag differs from the stored one.
    void SetActive(bool bActive);
    bool IsActive() const { return m_bActive; }
    const VeskString& GetName() const { return m_kName; }
    int GetKind() const { return m_iKind; }
    // The number in the graphical vehicle's wheel list and that wheel's position; -1 for none.
    int GetWheelIndex() const { return m_iWheelIndex; }
    int GetWheelPosition() const { return m_iWheelPosition; }

protected:
    void SetKind(int iKind) { m_iKind = iKind; }
    void SetEffectObject(CVeskGameObject* pkObject);

private:
    VeskString m_kName;
    bool m_bActive = false;
    int m_iKind;
    int m_iWheelIndex;
    int m_iWheelPosition;
    CVeskObjectRef m_kEffect;
};

class CVehicleParticleSystemAdapter : public CVehicleAbstractSFXAdapter {
public:
    CVehicleParticleSystemAdapter(const VeskString& kName, int iWheelIndex, int iWheelPosition);
    ~CVehicleParticleSystemAdapter() override;

    // Restarts and enables the system unless it already runs.
    void Start() override;
    // Disables the system while it runs.
    void Stop() override;
    bool Create(SgNode* pkNode, CVeskIniFile* pkIni, CVeskGameLevel* pkLevel) override;
    CParticleSystem* GetParticleSystem() const;
    // The system emits: enabled and not stopped.
    bool IsRunning() const;
};

// Corona and siren adapters: the effect object comes later; starts and stops are counted.
class CVehicleCoronaAdapter : public CVehicleAbstractSFXAdapter {
public:
    explicit CVehicleCoronaAdapter(const VeskString& kName);
    void Start() override { ++m_iStarts; }
    void Stop() override { ++m_iStops; }
    bool Create(SgNode* pkNode, CVeskIniFile* pkIni, CVeskGameLevel* pkLevel) override;
    int m_iStarts = 0;
    int m_iStops = 0;
};

class CVehicleSireneAdapter : public CVehicleAbstractSFXAdapter {
public:
    explicit CVehicleSireneAdapter(const VeskString& kName);
    void Start() override { ++m_iStarts; }
    void Stop() override { ++m_iStops; }
    bool Create(SgNode* pkNode, CVeskIniFile* pkIni, CVeskGameLevel* pkLevel) override;
    int m_iStarts = 0;
    int m_iStops = 0;
};

using CVehicleAdapterList = CVeskArray<CVeskRCPtr<CVehicleAbstractSFXAdapter>>;

// The adapters of the node's children (walked in order, "Bip01" and "Bip02" skipped), appended to
// the list; placeholders that move to the root go under pkRoot. With a file its settings stand for
// every node's own text.
void CreateVehicleAdapters(CVehicleAdapterList& kList, SgNode* pkRoot, SgNode* pkNode, CVeskIniFile* pkIni,
                           int iWheelIndex, int iWheelPosition, CVeskGameLevel* pkLevel);
// The same for the node itself: an adapter when the node is an effect placeholder (then its
// children only with "processChilds"), else its children are walked.
void CreateVehicleAdapter(CVehicleAdapterList& kList, SgNode* pkRoot, SgNode* pkNode, CVeskIniFile* pkIni,
                          int iWheelIndex, int iWheelPosition, CVeskGameLevel* pkLevel);
