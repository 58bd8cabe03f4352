#pragma once
// What the graphical vehicle keeps of its model: the loaded and damaged model nodes with their
// files, the damage model's morph and texture changes, and the flags set while it was built.
#include <cstdint>
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/effects/CGlowableObject.h"
#include "game/vehicles/graphics/CGraphicalWheel.h"
#include "game/vehicles/graphics/CVehicleMorph.h"
#include "game/vehicles/graphics/CVeskPropertyChanger.h"

class CVeskVehicleLODInfo : public CVeskRC {
public:
    CVeskVehicleLODInfo();
    ~CVeskVehicleLODInfo() override;

    // 1 when the car has a damage model.
    int32_t m_iDamageModel = 0;
    int32_t m_iShadowCasting = 0;
    int32_t m_iShadowSetUp = 0;
    // The damage model's morph object.
    CVeskRCPtr<CVehicleMorph> m_spMorph;
    CVeskRCPtr<CVeskPropertyChanger> m_spTextureChanger;
    SgPointer<SgNode> m_spModelNode;
    SgPointer<SgNode> m_spDamageNode;
    VeskString m_kModelFile;
    VeskString m_kModelNodeName;
    VeskString m_kDamageFile;
    VeskString m_kDamageNodeName;
    // The glowing light objects.
    CVeskArray<CVeskRCPtr<CGlowableObject>> m_kGlowables;
    std::vector<CGraphicalWheel> m_kWheels;
};
