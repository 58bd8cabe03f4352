#pragma once
// The adapters between a car model's effect placeholders and the effect objects they make:
// particle systems, coronas and sirens. An adapter remembers the effect kind its name stands for
// and the wheel it belongs to, and switches its effect.
#include <cstdint>
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"

class SgGeometry;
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
    // The car the effect belongs to; only particle systems follow it.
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
    // The level's type of the name makes an object from the placeholder and its settings; null
    // when the type is missing or makes none.
    static CVeskGameObject* MakeEffectObject(const char* pcType, SgNode* pkNode, CVeskIniFile* pkIni,
                                             CVeskGameLevel* pkLevel);

private:
    VeskString m_kName;
    bool m_bActive = false;
    int m_iKind;
    int m_iWheelIndex;
    int m_iWheelPosition;
    CVeskObjectRef m_kEffect;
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

// The geometries under the root (the root included) whose own INI text marks them [General]
// "Morphable", appended in depth-first order; returns how many were found.
int CollectMorphableGeometry(SgNode* pkRoot, std::vector<SgGeometry*>& kOut);
