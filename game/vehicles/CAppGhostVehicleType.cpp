/*
 * Builds and drives the time trial's ghost car. CreateGhost lets the base type make the car, binds
 * it to its root, then makes it see-through and hides it; MakeTransparent has to come after
 * SetNode because it works on the node. Each Update rolls every wheel by the node's height change
 * scaled to the wheel size, plus a fixed turn. It then updates the node and re-places it with the
 * visibility manager before the base update runs.
 */
#include "game/vehicles/CAppGhostVehicleType.h"

#include "Libraries/SgSDK/geometry/SgGeometry.h"
#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgFadeProperty.h"
#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/CVeskGameLevelVizMgr.h"
#include "game/vehicles/CVehicleGlobalOptions.h"
#include "shell/CVeskSgScene.h"

namespace {

// Recurses through node children and changes only the properties a geometry already has; none are
// added.
void MakeGeometryTransparent(SgAVObject* pkObject) {
    if (!pkObject) return;
    if (auto* pkGeometry = SgDynamicCast<SgGeometry>(pkObject)) {
        // The alpha is scaled, not set, so a material at 0.8 ends at 0.6.
        if (auto* pkMaterial = static_cast<SgMaterialProperty*>(pkGeometry->GetProperty(SgProperty::MATERIAL)))
            pkMaterial->SetAlpha(pkMaterial->GetAlpha() * 0.75f);
        if (auto* pkAlpha = static_cast<SgAlphaProperty*>(pkGeometry->GetProperty(SgProperty::ALPHA)))
            pkAlpha->SetAlphaBlending(true);
        if (auto* pkColors = static_cast<SgVertexColorProperty*>(pkGeometry->GetProperty(SgProperty::VERTEX_COLOR))) {
            pkColors->SetSourceMode(1);
            pkColors->SetLightingMode(1);
        }
        return;
    }
    if (auto* pkNode = SgDynamicCast<SgNode>(pkObject))
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) MakeGeometryTransparent(pkNode->GetAt(i));
}

}  // namespace

CAppGhostVehicle::CAppGhostVehicle(const VeskString& kName, CVeskGameObjectType* pkType)
    : CVeskGameObjectGraphicalVehicle(kName, pkType) {
    // Nothing to replay before the first lap is done.
    SetVisible(false);
}

CAppGhostVehicle::~CAppGhostVehicle() = default;

void CAppGhostVehicle::Show(bool bShow) {
    // Both the object's visible flag and the node's culled flag change, and IsShown asks for both.
    SetVisible(bShow);
    if (SgAVObject* pkNode = GetNode()) pkNode->SetAppCulled(!bShow);
}

bool CAppGhostVehicle::IsShown() const {
    const SgAVObject* pkNode = GetNode();
    // A ghost with no node counts as shown whenever it is visible.
    return IsVisible() && (!pkNode || !pkNode->GetAppCulled());
}

void CAppGhostVehicle::MakeTransparent() {
    auto* pkNode = SgDynamicCast<SgNode>(GetNode());
    if (!pkNode) return;
    MakeGeometryTransparent(pkNode);
    auto* pkAlpha = new SgAlphaProperty;
    pkAlpha->SetAlphaBlending(true);
    pkAlpha->SetSrcBlendMode(SgAlphaProperty::ALPHA_SRCALPHA);
    pkAlpha->SetDestBlendMode(SgAlphaProperty::ALPHA_INVSRCALPHA);
    pkAlpha->SetAlphaTesting(false);
    // Any alpha or fade property the node already had is replaced rather than stacked.
    pkNode->DetachProperty(pkNode->GetProperty(SgProperty::ALPHA));
    pkNode->AttachProperty(pkAlpha);
    auto* pkFade = new SgFadeProperty;
    pkFade->SetFading(true);
    pkNode->DetachProperty(pkNode->GetProperty(SgProperty::FADE));
    pkNode->AttachProperty(pkFade);
    // Makes the newly attached properties take effect below the node.
    pkNode->UpdateProperties();
}

void CAppGhostVehicle::Update(const CVeskGameFrameInfo& kInfo) {
    SgAVObject* pkNode = GetNode();
    if (pkNode) {
        const CVeskGameLevel* pkLevel = kInfo.m_pkLevel ? kInfo.m_pkLevel : GetLevel();
        const CVeskSgScene* pkScene = pkLevel ? pkLevel->GetScene() : nullptr;
        // Falls back from the frame's level to the car's own level, then to the default unit
        // scale.
        const float fInterval = pkScene ? pkScene->GetUnitScale() : CVeskSgScene::DEFAULT_UNIT_SCALE;
        float fSize = PHYSICS_SKIN_WHEEL_SIZE;
        if (!GetVehicleGlobalOptions().m_bUsePhysicsSkin) {
            const std::vector<CGraphicalWheel>& kWheels = GetWheels();
            fSize = !kWheels.empty() && kWheels[0].GetNode() ? kWheels[0].GetNode()->GetWorldBound().m_fRadius : 0.0f;
        }
        // This is the wheel size in scene units. A size or scale of 0 gives 0, which skips the
        // distance term and leaves the previous position where it was.
        const float R = fInterval > 0.0f ? fSize / fInterval : 0.0f;
        float fTurn = 0.0f;
        if (R > 0.0f) {
            // For example, size 9 at scale 1 gives R 9; a rise of 0.9 with frame step 1 turns 0.1,
            // and adding the 0.45 extra gives 0.55.
            fTurn = (pkNode->GetTranslate().y - m_kPreviousPosition.y) * kInfo.m_fFrameStep / R;
            m_kPreviousPosition = pkNode->GetTranslate();
        }
        fTurn += WHEEL_EXTRA_TURN;
        for (CGraphicalWheel& kWheel : GetWheels()) {
            SgNode* pkWheel = kWheel.GetNode();
            if (!pkWheel) continue;
            SgMatrix3 kRoll;
            kRoll.MakeXRotation(fTurn);
            // Multiplying on the right rolls the wheel about its own x axis on top of its current
            // rotation.
            pkWheel->SetRotate(pkWheel->GetRotate() * kRoll);
        }
        pkNode->Update(kInfo.m_fTime);
        if (GetVizMgr()) GetVizMgr()->UpdateDynamicObject(this);
    }
    CVeskGameObjectGraphicalVehicle::Update(kInfo);
}

CAppGhostVehicleType::~CAppGhostVehicleType() = default;

CVeskGameObject* CAppGhostVehicleType::NewInstance(const VeskString& kName) { return new CAppGhostVehicle(kName, this); }

CVeskGameObject* CAppGhostVehicleType::Create(const CArgs& kArgs, CVeskGameLevel* pkLevel) { return CreateGhost(kArgs, pkLevel); }

CAppGhostVehicle* CAppGhostVehicleType::CreateGhost(const CArgs& kArgs, CVeskGameLevel* pkLevel) {
    CVeskGameObject* pkObject = CVeskGameObjectGraphicalVehicleType::Create(kArgs, pkLevel);
    auto* pkGhost = dynamic_cast<CAppGhostVehicle*>(pkObject);
    if (!pkGhost) {
        // Anything the base makes that is not a ghost is deleted, and null is returned.
        delete pkObject;
        return nullptr;
    }
    pkGhost->SetNode(pkGhost->GetRoot(), CVeskGameObject::VIZ_DYNAMIC);
    pkGhost->MakeTransparent();
    pkGhost->Show(false);
    return pkGhost;
}
