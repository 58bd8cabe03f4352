/*
 * Loads a car's sounds from its audible INI and the settings files it names, then drives them each
 * frame and on events. Load reads the [General] switches and, for each enabled kind, opens its
 * file from the "Sound" data path; the first failure ends the load with m_bLoaded false. The
 * engine model's path is only stored there, and LoadEngineSound must follow to load and start it.
 * Update, SetPosition and SetVelocity pass the car's state to each enabled sound, collisions
 * become impacts that choose a sound by material group and speed, and a counter in CVehiclesState
 * limits how many cars hold an impact sound at once.
 */
#include "game/vehicles/sound/CAudibleVehicle.h"

#include <cmath>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "Libraries/vesksupport2/VeskNumberText.h"
#include "game/objects/CVeskGameObject.h"
#include "game/physics/CPhysicalCollision.h"
#include "game/physics/CPhysicalObject.h"
#include "game/vehicles/CVehicle.h"
#include "game/vehicles/CVehiclesState.h"
#include "game/world/CRaceGameObjectEntity.h"
#include "shell/CVeskSgApplication.h"
#include "sound/CSndEnginePC.h"

namespace {

// The key holding a section's declared entry count; it is skipped both when counting entries and
// when reading them.
constexpr const char* kCountKey = "COUNT";

// The settings file named by the key of the audible INI's [General], from the data kind "Sound";
// a missing file is an empty one.
CVeskRCPtr<CVeskIniFile> OpenSettings(CVeskIniSection* pkGeneral, const char* pcKey, const char* pcDefault) {
    // The key's value, or pcDefault when the key is absent, names the file.
    const VeskString kName = pkGeneral->GetStringOrAdd(pcKey, pcDefault);
    CVeskRCPtr<CVeskIniFile> spFile;
    CVeskIniFileSystem::GetDefault()->GetFileRef(spFile, CVeskSgApplication::DataPath("Sound", kName.GetText()));
    return spFile;
}

// The section's entries other than its count.
int CountEntries(const CVeskIniSection* pkSection) {
    int iCount = 0;
    // Entries are compared by key, so a COUNT entry anywhere in the section is left out.
    for (int i = 0; i < pkSection->GetEntryCount(); ++i) {
        if (!VeskIniEntryKeyEquals(*pkSection->GetEntry(i), kCountKey)) ++iCount;
    }
    return iCount;
}

// Logs the file's path (empty without a file) and the reason; every caller returns false right
// after.
void LoadFailed(const CVeskIniFile* pkFile, const char* pcWhat) {
    VeskErrorLog(VeskString::Format("CAudibleVehicle: %s: %s; the car has no sound",
                                    pkFile ? pkFile->GetPath().GetText() : "", pcWhat)
                     .GetText());
}

CVeskGameObject* AudibleOwnerOf(const CPhysicalObject* pkObject) {
    // A null physics object gives a null owner.
    return pkObject ? static_cast<CVeskGameObject*>(pkObject->GetOwner()) : nullptr;
}

}  // namespace

CAudibleVehicle::CAudibleVehicle(CVeskGameObject* pkOwner) : m_kOwner(pkOwner) {}

CAudibleVehicle::~CAudibleVehicle() {
    // A held impact sound counts against every car's limit.
    ReleaseImpactSound();
    // The groups are owned as raw pointers, so each is deleted before the array is cleared.
    for (int i = 0; i < m_kGroups.GetCount(); ++i) delete m_kGroups[i];
    m_kGroups.Clear(true);
}

CVeskGameObject* CAudibleVehicle::GetOwner() const { return static_cast<CVeskGameObject*>(m_kOwner.Get()); }

CSndSource* CAudibleVehicle::CreateSound(const VeskString& kType, CSndListenerId kListener) {
    // An empty type gives no source, which callers store as a null slot.
    if (kType.IsEmpty()) return nullptr;
    return CSndEnginePC::GetInstance()->CreateSource(kType, true, kListener);
}

bool CAudibleVehicle::Load(CVeskIniFile* pkIni, CSndListenerId kListener) {
    // Cleared first, so any early return leaves the car unloaded, and OnImpact then ignores
    // collisions.
    m_bLoaded = false;
    if (!pkIni) return false;
    CVeskIniSection* pkGeneral = pkIni->GetOrAddSection("General");

    m_bDamageSoundEnabled = pkGeneral->GetBoolOrAdd("DamageSoundEnabled", true);
    if (m_bDamageSoundEnabled) {
        const CVeskRCPtr<CVeskIniFile> spFile = OpenSettings(pkGeneral, "DamageSettings", "DamageSettings.ini");
        if (!ReadDamageSettings(spFile.Get(), kListener)) return false;
    }

    m_bParticleSoundEnabled = pkGeneral->GetBoolOrAdd("ParticleSoundEnabled", true);
    if (m_bParticleSoundEnabled) {
        const CVeskRCPtr<CVeskIniFile> spFile = OpenSettings(pkGeneral, "ParticlesSettings", "ParticlesSettings.ini");
        if (!ReadParticleSettings(spFile.Get(), kListener)) return false;
    }

    // Only the path and listener are kept here; LoadEngineSound loads and starts the model later.
    m_bNewEngineModel = pkGeneral->GetBoolOrAdd("UseNewCarEngineModel", false);
    m_bEngineSoundEnabled = pkGeneral->GetBoolOrAdd("EngineSoundEnabled", true);
    if (m_bNewEngineModel && m_bEngineSoundEnabled) {
        const VeskString kName = pkGeneral->GetStringOrAdd("EngineSettings", "DefCarSound.ini");
        m_kEngineSoundPath = CVeskSgApplication::DataPath("Sound", kName.GetText());
        m_kListener = kListener;
    }

    m_bSkidSoundEnabled = pkGeneral->GetBoolOrAdd("SkidSoundEnabled", true);
    if (m_bSkidSoundEnabled) {
        const CVeskRCPtr<CVeskIniFile> spFile = OpenSettings(pkGeneral, "SkidSettings", "SkidSettings.ini");
        if (!spFile.Get()) return false;
        m_kSkid.Load(spFile.Get(), kListener);
    }

    m_bHornSoundEnabled = pkGeneral->GetBoolOrAdd("HornSoundEnabled", true);
    if (m_bHornSoundEnabled) {
        const CVeskRCPtr<CVeskIniFile> spFile = OpenSettings(pkGeneral, "HornSettings", "HornSettings.ini");
        if (!spFile.Get() || !m_kHorn.Load(spFile.Get(), kListener)) return false;
        // Horn, fire and turbo settings files are saved once each loads, while the audible INI
        // itself is saved only after every enabled part has succeeded.
        spFile->Save();
    }

    m_bEngineOnFireSoundEnabled = pkGeneral->GetBoolOrAdd("EngineOnFireSoundEnabled", true);
    if (m_bEngineOnFireSoundEnabled) {
        const CVeskRCPtr<CVeskIniFile> spFile =
            OpenSettings(pkGeneral, "EngineOnFireSettings", "EngineOnFireSettings.ini");
        if (!spFile.Get() || !m_kEngineOnFire.Load(spFile.Get(), kListener)) return false;
        spFile->Save();
    }

    m_bTurboSoundEnabled = pkGeneral->GetBoolOrAdd("TurboSoundEnabled", true);
    if (m_bTurboSoundEnabled) {
        const CVeskRCPtr<CVeskIniFile> spFile = OpenSettings(pkGeneral, "TurboSettings", "TurboSettings.ini");
        if (!spFile.Get() || !m_kTurbo.Load(spFile.Get(), kListener)) return false;
        spFile->Save();
    }

    pkIni->Save();
    m_bLoaded = true;
    return true;
}

bool CAudibleVehicle::ReadDamageSettings(CVeskIniFile* pkFile, CSndListenerId kListener) {
    if (!pkFile) return false;
    const char* pcFile = pkFile->GetPath().GetText();
    CVeskIniSection* pkGeneral = pkFile->GetOrAddSection("General");
    // Defaults are 0.2 for the slide limit and 0.5 seconds for the gap between impact sounds.
    m_fSlideMaximumTreshold = VeskSectionFloatOrAdd(pkGeneral, "SlideMaximumTreshold", 0.2f, pcFile);
    m_fMinimalTimeTreshold = VeskSectionFloatOrAdd(pkGeneral, "MinimalTimeTreshold", 0.5f, pcFile);
    // So that a car's first collision can always sound.
    m_fImpactTimer = m_fMinimalTimeTreshold;

    CVeskIniSection* pkThresholds = pkFile->GetOrAddSection("DiscreteImpactTresholds");
    // COUNT defaults to the section's other entries and must lie in 0..entries: with 3 entries
    // COUNT 4 fails, and COUNT 2 reads only the first two in file order.
    const int iEntries = CountEntries(pkThresholds);
    const int iCount = VeskSectionIntOrAdd(pkThresholds, kCountKey, iEntries, pcFile);
    if (iCount < 0 || iCount > iEntries) {
        LoadFailed(pkFile, VeskString::Format("[DiscreteImpactTresholds] COUNT %d does not fit its %d entries", iCount,
                                              iEntries)
                               .GetText());
        return false;
    }
    m_kThresholds.Clear(true);
    // Values are taken in section order, not by key, until COUNT of them are read.
    for (int i = 0; i < pkThresholds->GetEntryCount() && m_kThresholds.GetCount() < iCount; ++i) {
        const VeskString& kEntry = *pkThresholds->GetEntry(i);
        if (VeskIniEntryKeyEquals(kEntry, kCountKey)) continue;
        float fThreshold = 0.0f;
        if (!VeskTextToFloat(VeskIniEntryValue(kEntry).GetText(), fThreshold)) {
            LoadFailed(pkFile, VeskString::Format("[DiscreteImpactTresholds] %s is not a number", kEntry.GetText()).GetText());
            return false;
        }
        m_kThresholds.Add(fThreshold);
    }
    m_iThresholdCount = iCount;

    CVeskIniSection* pkDefault = pkFile->GetOrAddSection("Default");
    const int iGroupCount = VeskSectionIntOrAdd(pkDefault, kCountKey, CountEntries(pkDefault), pcFile);
    // [Default] must hold one impact per threshold plus the slide: 3 thresholds need a COUNT of 4.
    if (iGroupCount != iCount + 1) {
        LoadFailed(pkFile, VeskString::Format("[Default] COUNT %d is not the %d thresholds and the slide", iGroupCount,
                                              iCount)
                               .GetText());
        return false;
    }
    // Only this one group, at index 0, is built. Impacts are looked up by the keys "0" to COUNT -
    // 1, and a missing key leaves a null slot so each index still lines up with its threshold.
    auto* pkGroup = new CMaterialBasedDamageSndHandleGroup;
    for (int i = 0; i < iCount; ++i) {
        const VeskString* pkEntry = pkDefault->FindEntry(VeskString::Format("%d", i).GetText());
        pkGroup->m_kImpacts.Add(CVeskRCPtr<CSndSource>(pkEntry ? CreateSound(VeskIniEntryValue(*pkEntry), kListener)
                                                               : nullptr));
    }
    // The slide sound is optional.
    if (const VeskString* pkSlide = pkDefault->FindEntry("Slide"))
        pkGroup->m_spSlide = CreateSound(VeskIniEntryValue(*pkSlide), kListener);
    m_kGroups.Add(pkGroup);

    CVeskIniSection* pkMaterials = pkFile->GetOrAddSection("Materials");
    // The material count is only stored; its default counts every entry, COUNT included.
    m_iMaterialCount = VeskSectionIntOrAdd(pkMaterials, kCountKey, pkMaterials->GetEntryCount(), pcFile);
    return true;
}

bool CAudibleVehicle::ReadParticleSettings(CVeskIniFile* pkFile, CSndListenerId kListener) {
    if (!pkFile) return false;
    // FindSection does not create the section, so a missing [General] or key fails; an empty value
    // still passes and gives a null source.
    CVeskIniSection* pkGeneral = pkFile->FindSection("General");
    const VeskString* pkDust = pkGeneral ? pkGeneral->FindEntry("Dust") : nullptr;
    const VeskString* pkWater = pkGeneral ? pkGeneral->FindEntry("Water") : nullptr;
    if (!pkDust || !pkWater) {
        LoadFailed(pkFile, "[General] needs the keys \"Dust\" and \"Water\"");
        return false;
    }
    m_spDust = CreateSound(VeskIniEntryValue(*pkDust), kListener);
    m_spWater = CreateSound(VeskIniEntryValue(*pkWater), kListener);
    return true;
}

bool CAudibleVehicle::LoadEngineSound(CSndListenerId kListener) {
    // With nothing to load the call counts as a success.
    if (!m_bNewEngineModel || !m_bEngineSoundEnabled) return true;
    if (!LoadEngineModel(m_kEngineSoundPath, kListener)) return false;
    StartEngineModel();
    return true;
}

bool CAudibleVehicle::LoadEngineModel(const VeskString& kPath, CSndListenerId kListener) {
    return m_kEngineModel.Load(kPath, false, kListener);
}

void CAudibleVehicle::StartEngineModel() { m_kEngineModel.Start(); }

void CAudibleVehicle::UpdateEngineModel(int iGear, int iRpm, bool bThrottle) {
    m_kEngineModel.Update(iGear, iRpm, bThrottle);
}

void CAudibleVehicle::SetEngineModelEnabled(bool bEnabled) { m_kEngineModel.SetEnabled(bEnabled); }

void CAudibleVehicle::SetEngineModelPosition(const SgPoint3& kPosition) { m_kEngineModel.SetPosition(kPosition); }

void CAudibleVehicle::SetEngineModelVelocity(const SgPoint3& kVelocity) { m_kEngineModel.SetVelocity(kVelocity); }

void CAudibleVehicle::ReleaseImpactSound() {
    // Nothing is held, so nothing is returned; a second call is therefore harmless.
    if (!m_spImpactSound.Get()) return;
    m_spImpactSound = nullptr;
    int& iPlaying = CVehiclesState::Get().m_iImpactSoundsPlaying;
    // The shared count never goes below zero.
    if (iPlaying > 0) --iPlaying;
}

void CAudibleVehicle::UpdateRolling(CSndSource* pkSound, bool bWanted, bool& bPlaying, float fSpeed) {
    // Speed is taken either way round. At or above kRollingSpeed a wanted sound starts once; below
    // it a playing sound stops and restarts when speed rises again while still wanted.
    if (std::fabs(fSpeed) >= kRollingSpeed) {
        if (bWanted && !bPlaying) {
            if (pkSound) pkSound->Play(true);
            bPlaying = true;
        }
    } else if (bPlaying) {
        if (pkSound) pkSound->Stop();
        bPlaying = false;
    }
}

void CAudibleVehicle::Update(const CVeskGameFrameInfo&) {
    if (!IsLive()) return;
    // A finished impact sound gives its slot back so other cars can play theirs.
    if (m_spImpactSound.Get() && !m_spImpactSound->IsPlaying()) ReleaseImpactSound();

    // When the owner is not a CVehicle every reading falls back to zero, as for a standing car.
    const CVehicle* pkCar = dynamic_cast<const CVehicle*>(GetOwner());
    if (m_bParticleSoundEnabled) {
        const float fSpeed = pkCar ? pkCar->GetSpeed() : 0.0f;
        UpdateRolling(m_spDust.Get(), m_bDustWanted, m_bDustPlaying, fSpeed);
        UpdateRolling(m_spWater.Get(), m_bWaterWanted, m_bWaterPlaying, fSpeed);
    }
    if (m_bNewEngineModel && m_bEngineSoundEnabled) {
        int iGear = pkCar ? pkCar->GetCurrentGear() : 0;
        int iRpm = pkCar ? static_cast<int>(pkCar->GetEngineRpm()) : 0;
        // The overrides apply only when both are set to something other than -1.
        if (m_iGearOverride != -1 && m_iRpmOverride != -1) {
            iGear = m_iGearOverride;
            iRpm = m_iRpmOverride;
        }
        // Throttle counts as pressed only above 0.01.
        const bool bThrottle = pkCar && pkCar->m_kRawInputs.m_fThrottle > 0.01f;
        UpdateEngineModel(iGear, iRpm, bThrottle);
    }
    if (!m_bSkidOff && m_bSkidSoundEnabled) {
        float afSlips[CVehicleBase::kWheelCount] = {};
        // Slips stay zero without a car.
        for (int i = 0; pkCar && i < CVehicleBase::kWheelCount; ++i) afSlips[i] = pkCar->GetWheelState(i).m_fSlip;
        m_kSkid.Update(afSlips);
    }
    if (m_bHornSoundEnabled) m_kHorn.Update();
    if (m_bEngineOnFireSoundEnabled) {
        m_kEngineOnFire.SetDamage(pkCar ? pkCar->GetDamage() : 0.0f);
        m_kEngineOnFire.Update();
    }
    if (TurboSounds()) m_kTurbo.Update();
}

void CAudibleVehicle::SetPosition(const SgPoint3& kPosition) {
    if (!IsLive()) return;
    m_kPosition = kPosition;
    if (m_spImpactSound.Get()) m_spImpactSound->SetPosition(kPosition);
    if (m_spDust.Get()) m_spDust->SetPosition(kPosition);
    if (m_spWater.Get()) m_spWater->SetPosition(kPosition);
    SetEngineModelPosition(kPosition);
    if (SkidSounds() && m_kSkid.m_spSound.Get()) m_kSkid.m_spSound->SetPosition(kPosition);
    m_kHorn.SetPosition(kPosition);
    if (m_bEngineOnFireSoundEnabled) m_kEngineOnFire.SetPosition(kPosition);
    if (TurboSounds()) m_kTurbo.SetPosition(kPosition);
}

void CAudibleVehicle::SetVelocity(const SgPoint3& kVelocity) {
    if (!IsLive()) return;
    if (m_spImpactSound.Get()) m_spImpactSound->SetVelocity(kVelocity);
    if (m_spDust.Get()) m_spDust->SetVelocity(kVelocity);
    if (m_spWater.Get()) m_spWater->SetVelocity(kVelocity);
    SetEngineModelVelocity(kVelocity);
    if (SkidSounds() && m_kSkid.m_spSound.Get()) m_kSkid.m_spSound->SetVelocity(kVelocity);
    if (m_bHornSoundEnabled) m_kHorn.SetVelocity(kVelocity);
    if (m_bEngineOnFireSoundEnabled) m_kEngineOnFire.SetVelocity(kVelocity);
    if (TurboSounds()) m_kTurbo.SetVelocity(kVelocity);
}

void CAudibleVehicle::OnCollision(CPhysicalCollisionInfo* pkInfo) {
    if (!pkInfo) return;
    CImpact kImpact;
    kImpact.m_fTimeSinceLast = pkInfo->GetTimeSinceLastCollision();
    // Either owner may be null; OnImpact then matches neither side against this car.
    kImpact.m_pkFirst = AudibleOwnerOf(pkInfo->GetFirstObject());
    kImpact.m_pkSecond = AudibleOwnerOf(pkInfo->GetSecondObject());
    kImpact.m_kSpeed = pkInfo->GetContactSpeed();
    kImpact.m_kNormal = pkInfo->GetSurfaceNormal();
    OnImpact(kImpact);
}

void CAudibleVehicle::OnImpact(const CImpact& kImpact) {
    // Impacts are ignored before a successful load, with damage sound off, or while disabled or
    // locked.
    if (!m_bLoaded || !m_bDamageSoundEnabled || !m_bEnabled || m_bLocked) return;
    m_fImpactTimer += kImpact.m_fTimeSinceLast;
    if (m_fImpactTimer < m_fMinimalTimeTreshold) return;
    // The timer gathers time between collisions and keeps the remainder after sounding. With a 0.5
    // gap, 0.3 + 0.4 = 0.7 sounds and leaves 0.2; a collision 0.2 later reaches 0.4 and stays
    // silent. A gap of 0 resets to 0 and lets every impact through.
    m_fImpactTimer = m_fMinimalTimeTreshold > 0.0f ? std::fmod(m_fImpactTimer, m_fMinimalTimeTreshold) : 0.0f;

    // A crash of two cars sounds once, from the car the physics names first.
    CVeskGameObject* pkCar = GetOwner();
    CVeskGameObject* pkOther = nullptr;
    if (pkCar && kImpact.m_pkFirst == pkCar) {
        pkOther = kImpact.m_pkSecond;
    } else if (pkCar && kImpact.m_pkSecond == pkCar && !dynamic_cast<CVehicleBase*>(kImpact.m_pkFirst)) {
        pkOther = kImpact.m_pkFirst;
    } else {
        return;
    }
    if (m_kGroups.IsEmpty()) return;
    int iGroup = 0;
    if (auto* pkEntity = dynamic_cast<CRaceGameObjectEntity*>(pkOther)) {
        // Material groups sit one above the material type because index 0 is [Default];
        // out-of-range groups fall back to 0, and with the single group ReadDamageSettings builds
        // every impact uses it.
        const int iMaterialGroup = pkEntity->GetMaterialType() + 1;
        if (iMaterialGroup >= 0 && iMaterialGroup < m_kGroups.GetCount()) iGroup = iMaterialGroup;
    }
    const CMaterialBasedDamageSndHandleGroup* pkGroup = m_kGroups[iGroup];

    const float fSpeed = kImpact.m_kSpeed.Length();
    // A contact without speed has no direction to tell a hit from a slide.
    if (!(fSpeed > 0.0f)) return;
    // The share of the speed along the normal runs from 0 for a graze to 1 head-on: speed (3,0,4)
    // against normal (0,0,1) gives 4/5 = 0.8, above 0.2, so a hit.
    const float fAlongNormal = std::fabs(kImpact.m_kSpeed.Dot(kImpact.m_kNormal)) / fSpeed;
    CSndSource* pkSound = nullptr;
    if (fAlongNormal > m_fSlideMaximumTreshold) {
        // Picks the highest threshold the speed reaches, wherever it sits in the list: thresholds
        // 2, 10, 5 and speed 7 choose 5 at index 2; a speed below all of them plays nothing.
        int iBest = -1;
        for (int i = 0; i < m_kThresholds.GetCount() && i < pkGroup->m_kImpacts.GetCount(); ++i) {
            if (fSpeed >= m_kThresholds[i] && (iBest < 0 || m_kThresholds[i] > m_kThresholds[iBest])) iBest = i;
        }
        if (iBest >= 0) pkSound = pkGroup->m_kImpacts[iBest].Get();
    } else {
        pkSound = pkGroup->m_spSlide.Get();
    }
    if (!pkSound) return;

    // A car that already holds a sound swaps it without taking a new slot; otherwise it needs room
    // under kMaxImpactSounds unless m_bAlwaysPlayImpacts is set.
    if (m_spImpactSound.Get()) {
        m_spImpactSound->Stop();
    } else {
        int& iPlaying = CVehiclesState::Get().m_iImpactSoundsPlaying;
        if (!m_bAlwaysPlayImpacts && iPlaying >= kMaxImpactSounds) return;
        ++iPlaying;
    }
    m_spImpactSound = pkSound;
    // The sound starts at the position last given to SetPosition.
    pkSound->SetPosition(m_kPosition);
    pkSound->Play(false);
}

void CAudibleVehicle::SetRolling(CSndSource* pkSound, bool bWanted, bool& bPlaying) {
    // Callers record the wish before this, so Update can still start the sound later.
    if (!m_bParticleSoundEnabled) return;
    if (bWanted) {
        // A silent car only notes the wish; its update starts the sound once it sounds again.
        if (!IsLive()) return;
        if (pkSound) pkSound->Play(true);
        bPlaying = true;
    } else {
        if (pkSound) pkSound->Stop();
        bPlaying = false;
    }
}

void CAudibleVehicle::SetInWater(bool bInWater) {
    m_bWaterWanted = bInWater;
    SetRolling(m_spWater.Get(), bInWater, m_bWaterPlaying);
}

void CAudibleVehicle::SetOnDust(bool bOnDust) {
    m_bDustWanted = bOnDust;
    SetRolling(m_spDust.Get(), bOnDust, m_bDustPlaying);
}

void CAudibleVehicle::SetEnabled(bool bEnabled) {
    // A locked car ignores every call, and repeating the current state does nothing.
    if (m_bLocked || bEnabled == m_bEnabled) return;
    m_bEnabled = bEnabled;
    if (!bEnabled) {
        if (m_spImpactSound.Get()) m_spImpactSound->Stop();
        // Its update no longer runs to give the slot back.
        ReleaseImpactSound();
        if (SkidSounds()) m_kSkid.Stop();
        if (TurboSounds() && m_kTurbo.IsLoaded()) m_kTurbo.StopBoth();
        // The fire sound is stopped whether or not it is enabled.
        m_kEngineOnFire.StopCurrent();
    }
    // The engine model follows both enabling and disabling.
    SetEngineModelEnabled(bEnabled);
}

void CAudibleVehicle::Silence() {
    SetEnabled(false);
    // The lock is set after disabling because SetEnabled returns early once locked; after that no
    // call changes the state.
    m_bLocked = true;
}

void CAudibleVehicle::SilenceTurbo() {
    // Without a loaded turbo nothing stops and the silenced flag stays as it was.
    if (!m_kTurbo.IsLoaded()) return;
    m_kTurbo.StopBoth();
    m_bTurboSilenced = true;
}

void CAudibleVehicle::StartTurbo() {
    if (!IsLive() || !TurboSounds() || !m_kTurbo.IsLoaded()) return;
    // Only a silent turbo is started, so a running one is not restarted.
    if (m_kTurbo.GetState() != CAudibleVehicleTurbo::STATE_SILENT) return;
    m_kTurbo.Start();
}

void CAudibleVehicle::StopTurbo() { m_kTurbo.Stop(); }

void CAudibleVehicle::PlayHorn() {
    if (!IsLive() || !m_bHornSoundEnabled || !m_kHorn.IsLoaded()) return;
    // Each call restarts the horn from the beginning.
    m_kHorn.Restart();
}
