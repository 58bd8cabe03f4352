/*
 * Swaps a car's texture effects for a blinking sphere-mapped hull texture when the application INI
 * asks for hull mode 1. Setup builds the hull effect switched off and loads its bitmap through the
 * race level's texture cache. Update counts 2 s periods and at the end of each one flips state.
 * FlipOn records the car's other texture effects with their affected nodes on first use, switches
 * them off and attaches the hull at the root, and FlipOff restores them. While the hull is on, its
 * projection is turned a little every frame.
 */
#include "game/vehicles/graphics/CVehicleEffectHull.h"

#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameObjectDescription.h"
#include "game/objects/CVeskGameObjectsState.h"
#include "game/vehicles/CVehiclesState.h"
#include "game/vehicles/graphics/CVeskGameObjectGraphicalVehicle.h"
#include "game/world/CRaceGameLevel.h"
#include "shell/CVeskSgApplication.h"
#include "shell/CVeskSgTextureCache.h"

namespace {

// Every texture effect of the subtree but the hull, each once.
void CollectTextureEffects(SgNode* pkNode, const SgTextureEffect* pkHull, std::vector<SgTextureEffect*>& kOut) {
    // A linear scan over kOut keeps an effect attached at several nodes from being saved twice.
    if (!pkNode) return;
    SgTList<SgDynamicEffect*>::Position pos = pkNode->GetEffectList().GetHeadPos();
    while (pos) {
        auto* pkEffect = SgDynamicCast<SgTextureEffect>(pkNode->GetEffectList().GetNext(pos));
        if (!pkEffect || pkEffect == pkHull) continue;
        bool bKnown = false;
        for (SgTextureEffect* pkKnown : kOut) bKnown = bKnown || pkKnown == pkEffect;
        if (!bKnown) kOut.push_back(pkEffect);
    }
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i)
        CollectTextureEffects(SgDynamicCast<SgNode>(pkNode->GetAt(i)), pkHull, kOut);
}

}  // namespace

CVehicleEffectHull::CVehicleEffectHull() = default;

CVehicleEffectHull::~CVehicleEffectHull() {
    // Flipping off first gives the car its own texture effects back before the hull goes.
    if (m_bOn) FlipOff();
    // The level owns the graphical part: letting go by assignment never destroys it.
    m_kPart = nullptr;
}

int CVehicleEffectHull::GetMode() {
    // The mode lives in the shared vehicles state, where a negative value means not yet read; any
    // INI value other than 1, such as 2, is stored as 0.
    int& riMode = CVehiclesState::Get().m_iEffectHullType;
    if (riMode < 0) {
        CVeskIniFile* pkIni = CVeskGameObjectsState::GetApplicationIni();
        CVeskIniSection* pkSection = pkIni ? pkIni->GetOrAddSection("General") : nullptr;
        const int iMode = pkSection ? pkSection->GetIntOrAdd("EffectHullType", 0) : 0;
        riMode = iMode == 1 ? 1 : 0;
    }
    return riMode;
}

SgNode* CVehicleEffectHull::Root() const {
    auto* pkPart = static_cast<CVeskGameObjectGraphicalVehicle*>(m_kPart.Get());
    return pkPart ? SgDynamicCast<SgNode>(pkPart->GetNode()) : nullptr;
}

void CVehicleEffectHull::Setup(CVeskGameObjectGraphicalVehicle* pkPart, const CVeskGameObjectDescription& kContext) {
    // Outside mode 1 no hull is made, so Update returns at once for this car.
    if (GetMode() != 1) return;
    m_kPart = pkPart;
    m_spHull = new SgTextureEffect;
    m_spHull->SetTextureCoordGen(SgTextureEffect::SPHERE_MAP);
    m_spHull->SetSwitch(false);
    m_spHull->UpdateProjection();
    VeskString kBitmap("e_bonus_repair.tga");
    CVeskIniFile* pkIni = CVeskGameObjectsState::GetApplicationIni();
    if (CVeskIniSection* pkSection = pkIni ? pkIni->GetOrAddSection("General") : nullptr)
        kBitmap = pkSection->GetStringOrAdd("EffectHullBitmap", kBitmap);
    // Only a race level with a texture cache gives the hull a texture; the bitmap name is resolved
    // under the data path's bitmaps folder.
    auto* pkLevel = dynamic_cast<CRaceGameLevel*>(kContext.m_pkLevel);
    if (CVeskSgTextureCache* pkCache = pkLevel ? pkLevel->GetTextureCache() : nullptr)
        m_spHull->SetEffectTexture(pkCache->GetTexture(CVeskSgApplication::DataPath("bitmaps", kBitmap.GetText()).GetText()));
}

void CVehicleEffectHull::Update(const CVeskGameFrameInfo& kInfo) {
    SgNode* pkRoot = Root();
    if (!m_spHull || !pkRoot) return;
    // When the countdown's Update returns false, the countdown is restarted from this frame's time
    // and the hull flips state.
    if (!m_kBlink.Update(kInfo.m_fTime)) {
        m_kBlink.Reset(kBlinkTime);
        m_kBlink.Update(kInfo.m_fTime);
        if (m_bOn) {
            FlipOff();
        } else {
            FlipOn(pkRoot);
        }
        // The root's effect lists are refreshed after each flip so the renderer sees the change.
        pkRoot->UpdateEffects();
    }
    if (m_bOn) {
        SgMatrix3 kTurn;
        // Example: a fraction of 0.5 and a 0.02 s frame step turn the projection by 0.1 radian
        // about x this frame.
        kTurn.MakeXRotation(m_kBlink.GetFraction() * kInfo.m_fFrameStep * 10.0f);
        m_spHull->SetModelProjectionMatrix(kTurn * m_spHull->GetModelProjectionMatrix());
        m_spHull->Update(SgAVObject::NO_CONTROLLER_TIME);
    }
}

void CVehicleEffectHull::FlipOn(SgNode* pkRoot) {
    // Effects are recorded only on the first flip; later flips reuse that record, so effects added
    // afterwards are not handled.
    if (m_kStates.empty()) {
        std::vector<SgTextureEffect*> kEffects;
        CollectTextureEffects(pkRoot, m_spHull, kEffects);
        for (SgTextureEffect* pkEffect : kEffects) {
            CVeskRCPtr<CVeskEffectState> spState = new CVeskEffectState;
            spState->m_spEffect = pkEffect;
            SgTList<SgNode*>::Position pos = pkEffect->GetAffectedNodeList().GetHeadPos();
            while (pos) spState->m_kAffected.emplace_back(pkEffect->GetAffectedNodeList().GetNext(pos));
            m_kStates.push_back(spState);
        }
    }
    for (const CVeskRCPtr<CVeskEffectState>& spState : m_kStates) {
        spState->m_spEffect->SetSwitch(false);
        // Detaching every affected node keeps the car's own effects from applying while the hull
        // is on.
        spState->m_spEffect->DetachAllAffectedNodes();
    }
    m_spHull->SetSwitch(true);
    pkRoot->AttachEffect(m_spHull);
    m_bOn = true;
}

void CVehicleEffectHull::FlipOff() {
    // Without a root, the hull is still cut from every node it affected.
    if (SgNode* pkRoot = Root()) pkRoot->DetachEffect(m_spHull);
    else m_spHull->DetachAllAffectedNodes();
    m_spHull->SetSwitch(false);
    for (const CVeskRCPtr<CVeskEffectState>& spState : m_kStates) {
        spState->m_spEffect->SetSwitch(true);
        for (const SgPointer<SgNode>& spNode : spState->m_kAffected) spState->m_spEffect->AttachAffectedNode(spNode);
    }
    m_bOn = false;
}
