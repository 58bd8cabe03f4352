/*
 * Draws the marker over one car. Construction makes sure the SCALE settings are read into the
 * shared cameras state once, ScaleForDistance turns a camera distance into a scale from them, and
 * Place puts the geometry's own root over the car, turns it to the camera and renders that root
 * alone. Place writes the geometry's segment state before deciding whether to draw, so changes
 * reach the materials even on calls that draw nothing.
 */
#include "game/cameras/CMarker.h"

#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/cameras/CCamerasState.h"
#include "shell/CVeskSgApplication.h"

namespace {

const SgPoint3 kUp(0.0f, 0.0f, 1.0f);
// A marker nearer than this to the camera, or this nearly straight above it, is not drawn.
constexpr float kMinViewDistance = 1.0f;
constexpr float kMaxUpCosine = 0.99f;

// The start value at or below the start distance, the end value at or beyond the end distance,
// linear between.
float Interpolate(float fDistance, float fStartDist, float fStartValue, float fEndDist, float fEndValue) {
    // Equal start and end distances never divide by zero, because every distance then meets one of
    // the first two returns. Example: Interpolate(55, 10, 0.05, 100, 0.08) gives 0.05 + 45/90 ×
    // 0.03 = 0.065.
    if (fDistance <= fStartDist) return fStartValue;
    if (fDistance >= fEndDist) return fEndValue;
    return fStartValue + (fDistance - fStartDist) / (fEndDist - fStartDist) * (fEndValue - fStartValue);
}

void ReadScale() {
    CCamerasState& kState = CCamerasState::Get();
    // The flag is set before the file is opened, so a missing file or section is not retried and
    // the defaults stay.
    if (kState.m_bMarkerScaleRead) return;
    kState.m_bMarkerScaleRead = true;
    CVeskIniFile* pkIni = CVeskIniFileSystem::Open(CVeskSgApplication::DataPath("ini", GetMarkerIniName()).GetText());
    CVeskIniSection* pkSection = pkIni ? pkIni->GetOrAddSection("SCALE") : nullptr;
    if (!pkSection) return;
    CMarkerScale& kScale = kState.m_kMarkerScale;
    // Each key falls back to the value already held, so a missing key keeps its default.
    kScale.m_fMinDist = pkSection->GetFloatOrAdd("MIN_DIST", kScale.m_fMinDist);
    kScale.m_fMinScale = pkSection->GetFloatOrAdd("MIN_SCALE", kScale.m_fMinScale);
    kScale.m_fNoScale = pkSection->GetFloatOrAdd("NO_SCALE", kScale.m_fNoScale);
    kScale.m_fNearDist = pkSection->GetFloatOrAdd("NEAR_DIST", kScale.m_fNearDist);
    kScale.m_fNearScale = pkSection->GetFloatOrAdd("NEAR_SCALE", kScale.m_fNearScale);
    kScale.m_fFarDist = pkSection->GetFloatOrAdd("FAR_DIST", kScale.m_fFarDist);
    kScale.m_fFarScale = pkSection->GetFloatOrAdd("FAR_SCALE", kScale.m_fFarScale);
}

}  // namespace

const char* GetMarkerIniName() { return "marker.ini"; }

CMarker::CMarker(CMarkerGeom* pkGeom, SgAVObject* pkCarNode) : m_spGeom(pkGeom), m_spCarNode(pkCarNode) { ReadScale(); }

CMarker::~CMarker() {
    m_spCarNode = nullptr;
    m_spGeom.Release();
}

float CMarker::ScaleForDistance(float fDistance) {
    const CMarkerScale& kScale = CCamerasState::Get().m_kMarkerScale;
    // With the defaults, distance 5 gives NO_SCALE (0), 55 gives 0.065, and 550 gives 0.08 +
    // 450/900 × 0.42 = 0.29. Past 1000 the scale stays 0.5.
    if (fDistance < kScale.m_fMinDist) return kScale.m_fNoScale;
    if (fDistance < kScale.m_fNearDist)
        return Interpolate(fDistance, kScale.m_fMinDist, kScale.m_fMinScale, kScale.m_fNearDist, kScale.m_fNearScale);
    return Interpolate(fDistance, kScale.m_fNearDist, kScale.m_fNearScale, kScale.m_fFarDist, kScale.m_fFarScale);
}

bool CMarker::Place(SgCamera* pkCamera, float fSize, bool bFlipped) {
    if (!m_spGeom.IsValid() || !m_spCarNode || !pkCamera) return false;
    m_spGeom->ApplyElements();

    const SgPoint3 kPosition = m_spCarNode->GetWorldTransform() * m_kOffset;
    const SgPoint3 kToMarker = kPosition - pkCamera->GetWorldTranslate();
    const float fDistance = kToMarker.Length();
    const float fScale = ScaleForDistance(fDistance) * fSize;
    if (fScale <= CCamerasState::Get().m_kMarkerScale.m_fNoScale) return false;
    // This check also guards the division below when MIN_DIST is set under 1.
    if (fDistance < kMinViewDistance) return false;
    const SgPoint3 kView = kToMarker * (1.0f / fDistance);
    // Straight above, the cross product with up nearly vanishes and the facing rotation cannot be
    // built.
    if (kView.Dot(kUp) >= kMaxUpCosine) return false;

    // Upright, its face turned to the camera; a mirror's picture is flipped, so is the marker.
    const float fSide = bFlipped ? 1.0f : -1.0f;
    const SgPoint3 kCol1 = kUp.Cross(kView) * fSide;
    const SgPoint3 kCol0 = kUp.Cross(kCol1);
    SgMatrix3 kRotate;
    kRotate.SetCols(kCol0, kCol1, kUp);
    SgNode* pkRoot = m_spGeom->GetRoot();
    pkRoot->SetRotate(kRotate);
    pkRoot->SetTranslate(kPosition);
    pkRoot->SetScale(fScale);
    pkRoot->Update(SgAVObject::NO_CONTROLLER_TIME);

    // The old scene is held while swapped out and put back, so the camera renders as before after
    // this call.
    const SgPointer<SgAVObject> spScene = pkCamera->GetScene();
    pkCamera->SetScene(pkRoot);
    pkCamera->Render();
    pkCamera->SetScene(spScene);
    return true;
}
