/*
 * Implements a corona: a textured, additively blended scene node whose bound is a small sphere at
 * its world position and which, when a camera sees it, stamps or claims a visibility record for
 * that camera from the shadow renderer's shared pool. ReadCoronaOptions reads two "Optimize"
 * settings once and keeps them in the shared effects state. The angle and distance influence
 * coefficients are only stored here.
 */
#include "game/shadows/CVeskSgCorona.h"

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/objects/CVeskGameObjectsState.h"
#include "game/shadows/CVeskSgCoronaProbe.h"
#include "game/shadows/CVeskSgCoronaVisibility.h"
#include "game/shadows/CVeskSgEffectsState.h"
#include "game/shadows/CVeskSgShadowRenderer.h"
#include "shell/CVeskSgApplication.h"

SG_IMPLEMENT_RTTI(CVeskSgCorona, SgAVObject);

CVeskSgCoronaOptions ReadCoronaOptions() {
    CVeskSgEffectsState& kState = CVeskSgEffectsState::Get();
    // -1 marks the options unread; the mark becomes 1 even when no ini or section is found, so the
    // state's current values are returned from then on without reading again.
    if (kState.m_iCoronaOptionsRead == -1) {
        CVeskSgApplication* pkApplication = GetVeskApplication();
        // Without the framework application the ini comes from the game objects state.
        CVeskIniFile* pkIni = pkApplication ? pkApplication->GetApplicationIni() : CVeskGameObjectsState::GetApplicationIni();
        if (CVeskIniSection* pkSection = pkIni ? pkIni->GetOrAddSection("Optimize") : nullptr) {
            kState.m_bCoronaRayCastAllowed = pkSection->GetBoolOrAdd("CoronaRayCastAllowed", true);
            kState.m_fCoronaVisibilityPercentage = pkSection->GetFloatOrAdd("CoronaVisibilityPercentage", 100.0f);
        }
        kState.m_iCoronaOptionsRead = 1;
    }
    return {kState.m_bCoronaRayCastAllowed, kState.m_fCoronaVisibilityPercentage};
}

CVeskSgCorona::CVeskSgCorona(SgNode* pkParent, const char* pcTextureName, CVeskSgShadowRenderer* pkRenderer)
    : m_pkShadowRenderer(pkRenderer) {
    // The node adds its bound to its parent's, so that culling reaches it.
    SetExtraFlagBit(true, VISUAL_BIT);
    // Without a renderer or a non-empty name the texture stays empty and the texturing property
    // gets that empty texture.
    if (pkRenderer && pcTextureName && pcTextureName[0]) {
        CVeskSgApplication* pkApplication = GetVeskApplication();
        const VeskString kPath = pkApplication ? pkApplication->GetDataPath("Bitmaps", pcTextureName) : VeskString(pcTextureName);
        m_spTexture = pkRenderer->GetTextureCache()->GetTexture(kPath.GetText());
    }

    SgAlphaProperty* pkAlpha = CreateAdditiveAlpha();
    pkAlpha->SetNoSorter(false);
    AttachProperty(pkAlpha);
    auto* pkTexturing = new SgTexturingProperty;
    pkTexturing->SetApplyMode(2);
    pkTexturing->SetBaseTexture(m_spTexture);
    pkTexturing->SetBaseFilterMode(SgTexturingProperty::FILTER_BILERP);
    AttachProperty(pkTexturing);
    UpdateProperties();

    // The downward pass right after attaching brings the new node's world transform and bound up
    // to date at once.
    if (pkParent) {
        pkParent->AttachChild(this);
        pkParent->UpdateDownwardPass(NO_CONTROLLER_TIME, true);
    }
}

CVeskSgCorona::~CVeskSgCorona() {
    // Every record still held is released when the corona goes.
    for (CVeskSgCoronaVisibility* pkRecord : m_apkRecords) {
        if (pkRecord) pkRecord->Release();
    }
    m_spPropertyState = nullptr;
    m_spTexture = nullptr;
}

void CVeskSgCorona::SetTranslate(const SgPoint3& kTranslate) {
    SgAVObject::SetTranslate(kTranslate);
    // The update follows the new translation, so the world position and bound do not wait for the
    // next scene pass.
    Update(0.0f, true);
}

void CVeskSgCorona::SetInfluence(int iSource, int iTarget, const SgPoint3& kCoefficients) {
    SgPoint3* apkAngle[3] = {&m_kSizeByAngle, &m_kOpacityByAngle, &m_kRotationByAngle};
    SgPoint3* apkDistance[3] = {&m_kSizeByDistance, &m_kOpacityByDistance, &m_kRotationByDistance};
    // A target outside size..rotation is ignored, and so is a source that is neither angle nor
    // distance.
    if (iTarget < TARGET_SIZE || iTarget > TARGET_ROTATION) return;
    if (iSource == SOURCE_ANGLE) {
        *apkAngle[iTarget] = kCoefficients;
    } else if (iSource == SOURCE_DISTANCE) {
        *apkDistance[iTarget] = kCoefficients;
    }
}

void CVeskSgCorona::UpdatePropertiesDownward(SgPropertyState* pkParentState) {
    m_spPropertyState = PushLocalProperties(pkParentState, true);
}

void CVeskSgCorona::UpdateWorldBound() {
    SgBound kBound;
    kBound.m_kCenter = GetWorldTranslate();
    // The bound's radius grows with the world scale: scale 2 doubles BOUND_RADIUS.
    kBound.m_fRadius = BOUND_RADIUS * GetWorldScale();
    SetWorldBound(kBound);
}

void CVeskSgCorona::OnVisible(SgCamera* pkCamera) {
    if (!m_bEnabled || !pkCamera || !m_pkShadowRenderer) return;
    const SgPoint3 kToCorona = GetWorldTranslate() - pkCamera->GetWorldTranslate();
    // A maximum view distance of 0 or less sets no distance limit.
    if (m_fMaxViewDistance > 0.0f && kToCorona.Length() > m_fMaxViewDistance) return;
    // Behind the camera's plane: the record goes unstamped and is let go at its next update.
    if (kToCorona.Dot(pkCamera->GetWorldDirection()) < 0.0f) return;

    const uint32_t uiFrame = m_pkShadowRenderer->GetFrame();
    // A record already held for this camera is only stamped with the current frame.
    for (CVeskSgCoronaVisibility* pkRecord : m_apkRecords) {
        if (pkRecord && pkRecord->GetViewCamera() == pkCamera) {
            pkRecord->m_uiFrameStamp = uiFrame;
            return;
        }
    }
    // Only the first empty slot is tried; with every slot full, or no free record in the
    // renderer's pool, the camera gets no record this frame.
    for (CVeskSgCoronaVisibility*& pkEntry : m_apkRecords) {
        if (pkEntry) continue;
        for (int i = 0; i < CVeskSgShadowRenderer::CORONA_RECORD_COUNT; ++i) {
            CVeskSgCoronaVisibility* pkRecord = m_pkShadowRenderer->GetCoronaRecord(i);
            if (pkRecord->m_iState != CVeskSgCoronaVisibility::STATE_FREE) continue;
            pkRecord->Claim(this, pkCamera, uiFrame);
            pkEntry = pkRecord;
            return;
        }
        return;
    }
}

void CVeskSgCorona::ForgetRecord(const CVeskSgCoronaVisibility* pkRecord) {
    // Every entry pointing at the record is cleared, so the slot can take a new claim.
    for (CVeskSgCoronaVisibility*& pkEntry : m_apkRecords) {
        if (pkEntry == pkRecord) pkEntry = nullptr;
    }
}
