/*
 * Draws a marker above each other player car whose position is 1 to 10: a sign coloured by
 * position, and optionally damage or health segments. The first render call of a new level frame
 * adds the frame step to a timer. When the timer passes the base interval times a factor from race
 * progress, that frame refreshes: each car's geometry is fetched from the pool by file name and
 * set on its marker, which is created on its first refresh. The colours are read once into the
 * shared CCamerasState; only pass 0 draws.
 */
#include "game/cameras/CAppCameraPropertyMarkers.h"

#include <algorithm>

#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "game/cameras/CCamerasState.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/track/CVeskWaypointSystem.h"
#include "game/vehicles/CAppPlayerVehicle.h"
#include "shell/CVeskSgApplication.h"
#include "shell/CVeskSgCamera.h"
#include "shell/CVeskSgSceneUtil.h"

namespace {

const SgColorA kLoadColor(1.0f, 0.0f, 0.0f, 1.0f);
// Views this small get large, flipped markers.
constexpr float kSmallFrustumHeight = 0.33f;
constexpr float kSmallViewportRight = 0.6f;
constexpr float kHealthHiddenAt = 0.99f;

// A missing key gives "1,1,1"; alpha is always 1.
SgColorA ReadColor(CVeskIniFile* pkIni, const char* pcKey) {
    VeskString kText;
    pkIni->GetString(kText, "COLOR", pcKey, "1,1,1");
    const SgPoint3 kColor = ParsePoint3(kText.GetText());
    return SgColorA(kColor.x, kColor.y, kColor.z, 1.0f);
}

// Read without writing: the settings file is the artists' and keeps what they wrote.
void ReadColors() {
    CCamerasState& kState = CCamerasState::Get();
    // The flag is set before the file is opened, so a missing file is not tried again by later
    // constructions.
    if (kState.m_bMarkerColorsRead) return;
    kState.m_bMarkerColorsRead = true;
    CVeskIniFile* pkIni = CVeskIniFileSystem::Open(CVeskSgApplication::DataPath("ini", GetMarkerIniName()).GetText());
    if (!pkIni) return;
    CMarkerColors& kColors = kState.m_kMarkerColors;
    kColors.m_kOk = ReadColor(pkIni, "ok_color");
    kColors.m_kDamage = ReadColor(pkIni, "damage_color");
    // Position colour keys count from 1 while the array counts from 0; health keys count from 0.
    for (int i = 0; i < CMarkerColors::kPositions; ++i)
        kColors.m_akPosition[i] = ReadColor(pkIni, VeskString::Format("marker_color_%d", i + 1).GetText());
    for (int i = 0; i < CMarkerColors::kHealthSteps; ++i)
        kColors.m_akHealth[i] = ReadColor(pkIni, VeskString::Format("health_color_%d", i).GetText());
}

// Position 3 gives "marker_nr3_status.vrf".
VeskString NumberedFile(int iPosition) { return VeskString::Format("marker_nr%d_status.vrf", iPosition); }

}  // namespace

CAppCameraPropertyMarkers::CAppCameraPropertyMarkers(CVeskGameObject* pkOwnCar) : m_pkOwnCar(pkOwnCar) { ReadColors(); }

CAppCameraPropertyMarkers::~CAppCameraPropertyMarkers() {
    m_kMarkers.clear();
    m_spPool.Release();
}

// Damage and health exclude each other; nothing here turns the position sign off, and unknown
// values are ignored.
void CAppCameraPropertyMarkers::EnableDisplay(int iWhich) {
    switch (iWhich) {
        case DISPLAY_POSITION: m_bShowPosition = true; break;
        case DISPLAY_DAMAGE:
            m_bShowDamage = true;
            m_bShowHealth = false;
            break;
        case DISPLAY_HEALTH:
            m_bShowHealth = true;
            m_bShowDamage = false;
            break;
        default: break;
    }
}

// The pool is made on first use, so GetPool returns null until then.
CMarkerGeomPool* CAppCameraPropertyMarkers::Pool() {
    if (!m_spPool.IsValid()) m_spPool = new CMarkerGeomPool;
    return m_spPool.Get();
}

void CAppCameraPropertyMarkers::PreloadGeometries() {
    CMarkerGeomPool* pkPool = Pool();
    for (int i = 1; i <= kMaxPosition; ++i) {
        const VeskString kName = VeskString::Format("Marker_Nr%d_Status.Vrf", i);
        pkPool->Get(kName.GetText(), true, kLoadColor);
    }
    pkPool->Get(ARROW_FILE, true, kLoadColor);
}

CMarker* CAppCameraPropertyMarkers::FindMarker(const SgAVObject* pkCarNode) const {
    for (const CVeskRCPtr<CMarker>& spMarker : m_kMarkers)
        if (spMarker->GetCarNode() == pkCarNode) return spMarker.Get();
    return nullptr;
}

// The outputs are set first, so a null camera gives size 1, unflipped.
void CAppCameraPropertyMarkers::GetViewSize(const SgCamera* pkCamera, float& rfSize, bool& rbFlipped) {
    rfSize = 1.0f;
    rbFlipped = false;
    if (!pkCamera) return;
    const SgFrustum& kFrustum = pkCamera->GetFrustum();
    // The camera's record holds six frustum floats and then the viewport's left, right, top and
    // bottom; the eighth float of it, the viewport's right edge, tells the left half of a split
    // screen.
    if (kFrustum.m_fTop - kFrustum.m_fBottom < kSmallFrustumHeight || pkCamera->GetViewport().m_right < kSmallViewportRight) {
        rfSize = 3.0f;
        rbFlipped = true;
    }
}

float CAppCameraPropertyMarkers::GetRaceShare(CVeskGameLevel* pkLevel) {
    float fShare = 0.0f;
    if (!pkLevel) return fShare;
    // Without a waypoint system every total is 0, every car is skipped and the share stays 0.
    const int iWaypoints = pkLevel->GetWaypointSystem() ? pkLevel->GetWaypointSystem()->GetWaypointCount() : 0;
    for (int i = 0; i < pkLevel->GetObjectCount(); ++i) {
        const auto* pkCar = dynamic_cast<const CAppPlayerVehicle*>(pkLevel->GetObject(i));
        if (!pkCar) continue;
        // With 20 waypoints and 3 laps the total is 60; progress 30 gives 0.5. Progress past the
        // total gives more than 1.
        const int iTotal = iWaypoints * pkCar->GetInfo().m_iTotalLaps;
        if (iTotal <= 0) continue;
        fShare = std::max(fShare, static_cast<float>(pkCar->GetInfo().m_iProgress) / static_cast<float>(iTotal));
    }
    return fShare;
}

float CAppCameraPropertyMarkers::GetRefreshFactor(float fRaceShare) {
    // A share of 0.5 gives 2, so with the 0.1 base interval a refresh comes once the timer passes
    // 0.2.
    if (fRaceShare <= 0.0f) return 3.0f;
    if (fRaceShare >= 1.0f) return 1.0f;
    return 3.0f - 2.0f * fRaceShare;
}

void CAppCameraPropertyMarkers::OnRender(const CVeskGameFrameInfo& kInfo, int iPass, CVeskSgCamera* pkCamera) {
    CVeskGameLevel* pkLevel = kInfo.m_pkLevel;
    if (pkLevel && pkLevel->GetFrameCounter() != m_iLastFrame) {
        // Every view of the frame (the main one and the mirror's) refreshes with it.
        m_iLastFrame = pkLevel->GetFrameCounter();
        m_bRefresh = false;
        m_fRefreshTime += kInfo.m_fFrameStep;
        if (m_fRefreshTime > GetRefreshFactor(GetRaceShare(pkLevel)) * m_fRefreshInterval) {
            // The time over the limit is dropped, not carried into the next interval.
            m_fRefreshTime = 0.0f;
            m_bRefresh = true;
        }
    }
    SgCamera* pkView = pkCamera ? pkCamera->GetCamera() : nullptr;
    float fSize = 1.0f;
    bool bFlipped = false;
    GetViewSize(pkView, fSize, bFlipped);
    // The refresh state is updated on every pass, but markers are placed only on pass 0.
    if (iPass != 0 || !pkLevel || !pkView) return;

    const CMarkerColors& kColors = CCamerasState::Get().m_kMarkerColors;
    for (int i = 0; i < pkLevel->GetObjectCount(); ++i) {
        auto* pkCar = dynamic_cast<CAppPlayerVehicle*>(pkLevel->GetObject(i));
        if (!pkCar || pkCar == m_pkOwnCar || !pkCar->GetNode()) continue;
        // The car's position is zero-based; cars outside 1 to 10 keep any marker they have, and it
        // is neither updated nor placed.
        const int iPosition = pkCar->GetInfo().m_iPosition + 1;
        if (iPosition < 1 || iPosition > kMaxPosition) continue;

        CMarker* pkMarker = FindMarker(pkCar->GetNode());
        // Between refreshes a marker keeps its geometry; a car with no marker yet is skipped until
        // the next refresh.
        if (m_bRefresh) {
            // The fugitive gets the arrow whatever its position.
            const VeskString kFile = pkCar->GetInfo().m_iRole == kRoleFugitive ? VeskString(ARROW_FILE) : NumberedFile(iPosition);
            // When the pool gives null, an existing marker keeps its old geometry.
            if (CMarkerGeom* pkGeom = Pool()->Get(kFile.GetText(), !m_bPreloaded, kLoadColor)) {
                if (pkMarker) {
                    pkMarker->SetGeom(pkGeom);
                } else {
                    m_kMarkers.emplace_back(new CMarker(pkGeom, pkCar->GetNode()));
                    pkMarker = m_kMarkers.back().Get();
                }
            }
        }
        if (!pkMarker || !pkMarker->GetGeom()) continue;

        CMarkerGeom* pkGeom = pkMarker->GetGeom();
        // All segments are cleared each time, so a bar from a previous display setting does not
        // linger.
        pkGeom->HideSegments();
        if (m_bShowPosition) {
            pkGeom->ShowSign(true);
            pkGeom->SetSignColor(kColors.m_akPosition[iPosition - 1]);
        } else {
            pkGeom->ShowSign(false);
        }
        const float fDamage = pkCar->GetDamage();
        if (m_bShowDamage) {
            // Damage 0.35 gives index 3; the index is capped at the last segment.
            const int iLast = std::min(static_cast<int>(fDamage * 10.0f), CMarkerGeom::kSegments - 1);
            pkGeom->ShowSegments(iLast, kColors.m_kDamage);
            pkGeom->ShowSign(true);
        }
        if (m_bShowHealth) {
            // Health counts down from the last segment: damage 0.35 takes three off; the index
            // never goes below 0, and it also picks the colour.
            const int iLast = std::max(CMarkerGeom::kSegments - 1 - static_cast<int>(fDamage * 10.0f), 0);
            // At damage 0.99 or more the health bar stays hidden, but the sign is still shown.
            if (fDamage < kHealthHiddenAt) pkGeom->ShowSegments(iLast, kColors.m_akHealth[iLast]);
            pkGeom->ShowSign(true);
        }
        pkMarker->Place(pkView, fSize, bFlipped);
    }
}
