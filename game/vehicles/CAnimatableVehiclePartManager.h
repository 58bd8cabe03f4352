#pragma once
// The animated parts of a car model (doors, spoilers, sirens that turn). For now it keeps the
// vehicle root and animates nothing; the parts come with the animatable parts' own work.
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/vesksupport2/CVeskRC.h"

class CAnimatableVehiclePartManager : public CVeskRC {
public:
    explicit CAnimatableVehiclePartManager(SgNode* pkRoot) : m_spRoot(pkRoot) {}
    ~CAnimatableVehiclePartManager() override = default;

    SgNode* GetRoot() const { return m_spRoot; }

private:
    SgPointer<SgNode> m_spRoot;
};
