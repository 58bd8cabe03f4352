/*
 * Drives the finish phase's camera choice. Initialization builds one camera property per kind and
 * reads the track INI's placed cameras. Each section's vector, distance and angle, taken in the
 * track frame at its chunk, become a world position, optionally clipped against the physics world.
 * Each update maps the car's waypoint chunk to the first placed camera whose stretch holds it; on
 * a change it fills that kind's property with the camera's settings and swaps it in as the dynamic
 * property, or restores the chase property. Initialization must come before updates, because the
 * kind properties are built there.
 */
#include "game/cameras/CAppReplayCameraController.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "Libraries/vesksupport2/VeskNumberText.h"
#include "game/cameras/CAppCameraPropertyFollowVehicle.h"
#include "game/cameras/CAppCameraPropertyStaticCam.h"
#include "game/gamedata/CAppDataManager.h"
#include "game/gamedata/CGameRunSettings.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/CVeskGameObject.h"
#include "game/physics/CPhysicalWorldManager.h"
#include "game/track/CVeskGameObjectWaypoint.h"
#include "game/track/CVeskRaceChunk.h"
#include "game/track/CVeskRaceChunkSystem.h"
#include "game/track/CVeskRaceChunkVizMgr.h"
#include "game/vehicles/CVehicleBase.h"
#include "platform/physkit/PkEnvironment.h"
#include "shell/CVeskSgApplication.h"

namespace {

// Indexed by Kind, so the order must match the enum: the pair list maps each name to its index.
constexpr const char* kTypeNames[CAppReplayCameraController::KIND_COUNT] = {"Default", "Static View", "Static Zoom",
                                                                               "Dynamic View", "Dynamic Rail"};
constexpr float kDegreesToRadians = 0.017453292f;

// Zero stays zero.
SgPoint3 NormalizedReplay(const SgPoint3& kVector) {
    // Lengths of 1e-6 or less count as zero, which avoids dividing by a near-zero length.
    const float fLength = kVector.Length();
    return fLength > 1e-6f ? kVector / fLength : SgPoint3(0.0f, 0.0f, 0.0f);
}

// Up to three comma-separated numbers; missing or unreadable ones are 0.
SgPoint3 ParseVector(const char* pcText) {
    float afValues[3] = {0.0f, 0.0f, 0.0f};
    const char* pc = pcText ? pcText : "";
    // Reads at most three fields and stops at the end of the text; for example, "1, x ,3" gives
    // (1, 0, 3), since the unreadable middle field keeps its 0 and the scan skips past the next
    // comma.
    for (int i = 0; i < 3 && *pc; ++i) {
        char* pcEnd = nullptr;
        const float fValue = std::strtof(pc, &pcEnd);
        // strtof can return inf or nan; these are dropped so the vector stays finite.
        if (pcEnd != pc && std::isfinite(fValue)) afValues[i] = fValue;
        while (*pc && *pc != ',') ++pc;
        if (*pc == ',') ++pc;
    }
    return SgPoint3(afValues[0], afValues[1], afValues[2]);
}

// A number of a replay camera's section; text that is no number (NaN and the infinities included)
// gives the default, with an "Error.log" line.
float ReplayFloat(const CVeskIniSection& kSection, const char* pcKey, float fDefault) {
    const VeskString* pkEntry = kSection.FindEntry(pcKey);
    // A missing key gives the default silently; only a value that is present but unreadable is
    // logged.
    if (!pkEntry) return fDefault;
    return VeskSettingFloat(VeskIniEntryValue(*pkEntry).GetText(), fDefault, "Replay camera", kSection.GetName().GetText(), pcKey);
}

int ReplayInt(const CVeskIniSection& kSection, const char* pcKey, int iDefault) {
    // Follows the same rules as ReplayFloat, for whole numbers.
    const VeskString* pkEntry = kSection.FindEntry(pcKey);
    if (!pkEntry) return iDefault;
    return VeskSettingInt(VeskIniEntryValue(*pkEntry).GetText(), iDefault, "Replay camera", kSection.GetName().GetText(), pcKey);
}

// Columns: the track's right, its direction from chunk start A to B, and its up.
SgMatrix3 TrackBasis(const SgPoint3& kA, const SgPoint3& kB) {
    // For example, A (0,0,0) and B (10,0,0) give right (0,-1,0), direction (1,0,0) and up (0,0,1).
    // When A equals B every column is zero, and so is any offset built from them.
    const SgPoint3 kDirection = NormalizedReplay(kB - kA);
    // A vertical direction has no right of its own against world up.
    const SgPoint3 kUp = std::fabs(kDirection.x) < 1e-6f && std::fabs(kDirection.y) < 1e-6f
                             ? SgPoint3(-kDirection.z, 0.0f, 0.0f)
                             : SgPoint3(0.0f, 0.0f, 1.0f);
    const SgPoint3 kRight = NormalizedReplay(kDirection.Cross(kUp));
    const SgPoint3 kTrackUp = NormalizedReplay(kRight.Cross(kDirection));
    SgMatrix3 kBasis;
    kBasis.SetCols(kRight, kDirection, kTrackUp);
    return kBasis;
}

// The position pulled back along the ray from the chunk start onto the first obstacle.
SgPoint3 ClipToWorld(CVeskGameLevel* pkLevel, const SgPoint3& kStart, const SgPoint3& kPosition) {
    CPhysicalWorldManager* pkWorld = pkLevel ? pkLevel->GetPhysicsWorld() : nullptr;
    const PkEnvironment* pkEnvironment = pkWorld ? pkWorld->GetEnvironment() : nullptr;
    const SgPoint3 kOffset = kPosition - kStart;
    // Without a level, physics world or environment, or with a zero offset, the position comes
    // back unclipped.
    if (!pkEnvironment || kOffset.Length() <= 1e-6f) return kPosition;
    PkRayHit kHit;
    if (!pkEnvironment->CastRayNearest(GameToPhysicsUnits(kStart), GameToPhysicsUnits(kPosition), &kHit))
        return kPosition;
    // The ray is cast in physics units. The hit distance is divided by the world's input scale to
    // bring it back to game units, then applied along the unit offset from the start.
    return kStart + NormalizedReplay(kOffset) * (kHit.distance / CPhysicalWorldManager::GetInputUnitsScale());
}

}  // namespace

CAppReplayCameraController::CReplayCameraTypesPairList::CReplayCameraTypesPairList()
    : CVeskIntPairList(VeskString("ReplayCameraType")) {
    // Each name is registered with its Kind value, so FindValueByName returns the enum index.
    for (int32_t i = 0; i < KIND_COUNT; ++i) Add(kTypeNames[i], i);
}

CAppReplayCameraController::~CAppReplayCameraController() = default;

void CAppReplayCameraController::SetVehicle(CVeskGameObject* pkVehicle) {
    m_kVehicle = static_cast<CVeskObjectWithRefProp*>(pkVehicle);
}

CVeskGameObject* CAppReplayCameraController::GetVehicle() const {
    return static_cast<CVeskGameObject*>(m_kVehicle.Get());
}

CVeskCameraProperty* CAppReplayCameraController::GetKindProperty(int iKind) const {
    // A kind out of range gives null instead of indexing past the array.
    return iKind >= 0 && iKind < KIND_COUNT ? m_aspKinds[iKind].Get() : nullptr;
}

int CAppReplayCameraController::KindOfType(const char* pcType) {
    const CReplayCameraTypesPairList kTypes;
    // A null type is looked up as empty text; any miss gives -1 and so KIND_DEFAULT.
    const int32_t iKind = kTypes.FindValueByName(pcType ? pcType : "", -1);
    return iKind >= 0 ? iKind : KIND_DEFAULT;
}

void CAppReplayCameraController::OnInitialized() {
    // Earlier kinds are released first, so a repeated initialization rebuilds all of them.
    for (CVeskRCPtr<CVeskCameraProperty>& spKind : m_aspKinds) spKind.Release();
    // The default kind reuses the controller's own dynamic follow property instead of a new
    // object.
    m_aspKinds[KIND_DEFAULT] = FindDynamicProperty(CVeskCameraPropertyDynamicFollow::TYPE_NAME);

    CVeskGameObject* pkVehicle = GetVehicle();
    CVeskRCPtr<CVeskIniFile> spSettings;
    // The director settings file tunes only the dynamic-view kind; without the file, that property
    // keeps its own settings.
    CVeskIniFileSystem::OpenRef(spSettings, CVeskSgApplication::DataPath("ini", "CinematicDirector.ini").GetText());
    CVeskRCPtr<CAppCameraPropertyFollowVehicle> spDynamic = new CAppCameraPropertyFollowVehicle(pkVehicle);
    // The director saves the file after building its controllers.
    if (spSettings.IsValid()) spDynamic->ReadSettings(spSettings->GetOrAddSection(DYNAMIC_SECTION));
    m_aspKinds[KIND_DYNAMIC_VIEW] = spDynamic.Get();
    // Each static kind gets its own camera aimed at the car, so the zoom setting on the zoom kind
    // never reaches the other two.
    for (int iKind : {KIND_STATIC_VIEW, KIND_STATIC_ZOOM, KIND_DYNAMIC_RAIL}) {
        CVeskRCPtr<CAppCameraPropertyStaticCam> spStatic = new CAppCameraPropertyStaticCam;
        spStatic->SetTarget(pkVehicle);
        m_aspKinds[iKind] = spStatic.Get();
    }

    CVeskRCPtr<CVeskIniFile> spTrack;
    // Without run settings the track file stays empty; ReadReplayCameras then still clears the
    // list when the level has a chunk system.
    if (CGameRunSettings* pkRun = CAppDataManager::Get().GetRunSettings()) pkRun->GetTrackIniFile(spTrack);
    ReadReplayCameras(spTrack.Get(), pkVehicle ? pkVehicle->GetLevel() : nullptr);
}

void CAppReplayCameraController::ReadReplayCameras(CVeskIniFile* pkTrackIni, CVeskGameLevel* pkLevel) {
    auto* pkVizMgr = pkLevel ? dynamic_cast<CVeskRaceChunkVizMgr*>(pkLevel->GetVizMgr()) : nullptr;
    const CVeskRaceChunkSystem* pkChunks = pkVizMgr ? pkVizMgr->GetChunkSystem() : nullptr;
    if (!pkChunks) return;
    // The list is cleared only once a chunk system is found; without one, the earlier cameras
    // remain.
    m_kReplayCameras.Clear(true);
    if (!pkTrackIni) return;
    for (int i = 0; i < pkChunks->GetChunkCount(); ++i) {
        // Section i belongs to chunk i, so chunk 3 reads [ReplayCam3]. Chunks without a section
        // add nothing, and the list keeps chunk order.
        const CVeskIniSection* pkSection = pkTrackIni->FindSection(VeskString::Format("ReplayCam%d", i).GetText());
        if (!pkSection) continue;
        m_kReplayCameras.Add(ReadReplayCamera(*pkSection, i, *pkChunks, pkLevel));
    }
}

CAppReplayCamera CAppReplayCameraController::ReadReplayCamera(const CVeskIniSection& kSection, int iTrackIndex,
                                                              const CVeskRaceChunkSystem& kChunks, CVeskGameLevel* pkLevel) {
    CAppReplayCamera kCamera;
    kCamera.m_iTrackIndex = iTrackIndex;
    kCamera.m_iRange = ReplayInt(kSection, "Range", 10);
    const VeskString kType = kSection.GetString("Type", "Default");
    // An unknown Type falls back to the chase camera with a log line, whereas KindOfType falls
    // back silently.
    const int32_t iKind = CReplayCameraTypesPairList().FindValueByName(kType.GetText(), -1);
    kCamera.m_iKind = iKind >= 0 ? iKind : KIND_DEFAULT;
    if (iKind < 0) {
        VeskErrorLog(VeskString::Format("Replay camera [%s]: unknown Type \"%s\", the chase camera is used",
                                        kSection.GetName().GetText(), kType.GetText())
                         .GetText());
    }
    kCamera.m_fFactor = ReplayFloat(kSection, "Factor", 10.0f);
    // Stored as 0 or 1.
    kCamera.m_iDisableClipping = kSection.GetBool("DisableClipping", false) ? 1 : 0;
    const SgPoint3 kVector = ParseVector(kSection.GetString("Vector", "").GetText());
    // An absolute position skips the track frame, the angle and the clipping.
    if (kSection.GetBool("IsVectorPosition", false)) {
        kCamera.m_kPosition = kVector;
        return kCamera;
    }
    float fAngle = ReplayFloat(kSection, "Angle", 0.0f);
    const float fDistance = ReplayFloat(kSection, "Distance", 0.0f);
    const int iCount = kChunks.GetChunkCount();
    const CVeskRaceChunk* pkChunk = kChunks.GetChunk(iTrackIndex);
    // The next chunk wraps around, so the last chunk's frame points towards the first chunk's
    // start.
    const CVeskRaceChunk* pkNext = kChunks.GetChunk((iTrackIndex + 1) % iCount);
    if (!pkChunk || !pkNext) return kCamera;
    const SgPoint3 kA = pkChunk->m_kStart;
    const SgPoint3 kB = pkNext->m_kStart;
    // Vector gives only a direction in the track frame, and Distance sets the length. For example,
    // Vector 1,0,0 with Distance 5 on a track running along +x gives (0,-5,0), to the track's
    // right. A zero Vector gives no offset.
    const SgPoint3 kOffset = NormalizedReplay(TrackBasis(kA, kB) * kVector) * fDistance;
    // The remainder first: stepping by 360 from a huge or infinite angle would never end.
    fAngle = std::fmod(fAngle, 360.0f);
    while (fAngle < 0.0f) fAngle += 360.0f;
    while (fAngle >= 360.0f) fAngle -= 360.0f;
    SgMatrix3 kTurn;
    // The angle turns the offset about world z around chunk start A; for example, -90 becomes 270
    // before it is converted to radians.
    kTurn.MakeZRotation(fAngle * kDegreesToRadians);
    kCamera.m_kPosition = kA + kTurn * kOffset;
    // The clipping ray runs from A to the camera, so geometry in between pulls the camera in
    // towards A.
    if (!kCamera.m_iDisableClipping) kCamera.m_kPosition = ClipToWorld(pkLevel, kA, kCamera.m_kPosition);
    return kCamera;
}

int CAppReplayCameraController::FindCamera(int iChunk) const {
    for (int i = 0; i < m_kReplayCameras.GetCount(); ++i) {
        const CAppReplayCamera& kCamera = m_kReplayCameras[i];
        // In 64 bits: a range near the ends of int would overflow the stretch's ends.
        const int64_t lFirst = int64_t(kCamera.m_iTrackIndex) - kCamera.m_iRange;
        const int64_t lEnd = int64_t(kCamera.m_iTrackIndex) + kCamera.m_iRange;
        // Both ends are exclusive: track index 20 with range 10 covers chunks 11 to 29. When
        // stretches overlap, the first match in list order wins.
        if (lFirst < iChunk && iChunk < lEnd) return i;
    }
    return -1;
}

void CAppReplayCameraController::OnUpdate(const CVeskGameFrameInfo&, CVeskSgCamera*) {
    auto* pkCar = dynamic_cast<CVehicleBase*>(GetVehicle());
    // With no car or no waypoint, the default camera is chosen.
    const CVeskGameObjectWaypoint* pkWaypoint = pkCar ? pkCar->GetCurrentWaypoint() : nullptr;
    int iCamera = m_iCurrentReplayCamera;
    if (!pkWaypoint)
        iCamera = -1;
    else if (m_kReplayCameras.GetCount() > 0)
        iCamera = FindCamera(pkWaypoint->m_iChunk);
    // Switching only on a change avoids replacing the property on every frame.
    if (iCamera == m_iCurrentReplayCamera) return;
    m_iCurrentReplayCamera = iCamera;
    if (iCamera < 0)
        SwitchToDefault();
    else
        SwitchToCamera(m_kReplayCameras[iCamera]);
}

void CAppReplayCameraController::SwitchToCamera(const CAppReplayCamera& kCamera) {
    CVeskCameraProperty* pkProperty = GetKindProperty(kCamera.m_iKind);
    switch (kCamera.m_iKind) {
    case KIND_STATIC_VIEW:
    case KIND_DYNAMIC_RAIL:
    case KIND_STATIC_ZOOM:
        // The static kinds get their position on every switch; only the zoom kind turns zoom on,
        // with its factor.
        if (auto* pkStatic = dynamic_cast<CAppCameraPropertyStaticCam*>(pkProperty)) {
            pkStatic->SetRelativePosition(kCamera.m_kPosition);
            if (kCamera.m_iKind == KIND_STATIC_ZOOM) {
                pkStatic->SetZoom(true);
                pkStatic->SetZoomFactor(kCamera.m_fFactor);
            }
        }
        break;
    case KIND_DYNAMIC_VIEW:
        if (auto* pkDynamic = dynamic_cast<CAppCameraPropertyFollowVehicle*>(pkProperty)) {
            pkDynamic->SetRelativePosition(kCamera.m_kPosition);
            // DisableClipping also turns off the follow property's collision pull-in.
            pkDynamic->SetCollisionPullInEnabled(!kCamera.m_iDisableClipping);
        }
        break;
    default:
        break;
    }
    // The default kind installs its property unchanged. A kind outside the table has no property,
    // so nothing is replaced.
    if (pkProperty) ReplaceDynamicProperty(pkProperty);
}

void CAppReplayCameraController::SwitchToDefault() {
    if (CVeskCameraProperty* pkDefault = GetKindProperty(KIND_DEFAULT)) ReplaceDynamicProperty(pkDefault);
}
