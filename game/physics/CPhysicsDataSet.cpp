/*
 * Loads vehicle physics data and turns it into vehicle templates. Load reads the VEHICLES list of
 * metaphysics.ini. For each new vehicle name it reads the upgrade count, then reads each upgrade's
 * ini file into a CPhysicsDataUpgrade, a flat list of section, key and value entries.
 * BuildTemplates then fills one CPhysicalVehicleTemplate per upgrade from those entries and reads
 * the three spline sections again, from the file that metaphysics.ini names for that upgrade. The
 * set lives in CPhysicsState and is created on the first GetOrLoad; keys missing from the ini
 * files are added in memory with defaults, and values that are absent read as 0.
 */
#include "game/physics/CPhysicsDataSet.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <system_error>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/physics/CPhysicalVehicleTemplate.h"
#include "game/physics/CPhysicsState.h"
#include "shell/CVeskSgApplication.h"

namespace {

constexpr const char* kMetaPhysicsFile = "metaphysics.ini";
// metaphysics.ini and the spline files are found under this kind; the upgrade value files are
// found under kUpgradeKind.
constexpr const char* kMetaPhysicsKind = "vehicle";
constexpr const char* kUpgradeKind = "Vehicle";

// A shorter list leaves its remaining key slots null, and a null ends the read loop in
// ReadUpgradeValues.
struct KeyList {
    const char* m_pcSection;
    const char* m_apcKeys[29];
};

// Read in this order; the gear keys follow "GearCount", the splines come last.
constexpr KeyList kKeyLists[] = {
    {"GENERAL",
     {"Mass",          "CenterMassX",     "CenterMassY",     "CenterMassZ",     "MaxSteerLo",     "MaxSteerHi",
      "MaxTurboBoostFactor", "MaxSteerAngleLo", "MaxSteerAngleHi", "MinSteerAngleLo", "MinSteerAngleHi",
      "BodyExtraG",    "FrontBrake",      "RearBrake",       "HandBrake",       "DownforceA",     "DownforceB",
      "DfOffset",      "MinWheelD",       "MaxWheelD",       "GraphWheelOff",   "StableWheelPos", "InertiaX",
      "InertiaY",      "InertiaZ",        "SteeringParamA",  "SteeringParamB",  "SteeringParamC", "SteeringParamD"}},
    {"ENGINEDATA",
     {"EngineHP", "MaxRPM", "MinRPM", "MaxSpeed", "MaxRevSpeed", "AxleTorqueRatio", "AxleRatio", "LowSpeedRatio",
      "HighSpeedRatio", "StartChangeRatio", "StopChangeRatio"}},
    {"WHEELDATA",
     {"FwheelParA", "FwheelParB", "FwheelParC", "FwheelParD", "FwheelFactor", "RwheelParA", "RwheelParB",
      "RwheelParC", "RwheelParD", "RwheelFactor", "WheelRadius", "FWheelFricFactor", "RWheelFricFactor",
      "FWheelFricOffset", "RWheelFricOffset"}},
    {"SUSPENSION",
     {"FwheelSpringConst", "FwheelDampening", "FwheelStabilizer", "RwheelSpringConst", "RwheelDampening",
      "RwheelStabilizer"}},
    {"CLIPPING",
     {"RotClipSpeedX", "RotClipSpeedY", "RotClipSpeedZ", "RotClipAccelX", "RotClipAccelY", "RotClipAccelZ",
      "TransClipSpeedX", "TransClipSpeedY", "TransClipSpeedZ", "TransClipAccelX", "TransClipAccelY",
      "TransClipAccelZ", "TorquePitchFactor", "TorqueRollFactor", "TorqueYawFactor"}},
};

constexpr const char* kGearSection = "GEARBOXDATA";
// Each holds ten points under the keys "0" to "9".
constexpr const char* kSplineSections[3] = {"SPLINE_FRONTWHEELFRICTION", "SPLINE_REARWHEELFRICTION",
                                            "SPLINE_ENGINEPOWER"};
// Has no comma, so a point read with this default keeps (0, 0) in ReadSpline.
constexpr const char* kSplineDefault = "0.0";

// The key's text, added with the default when missing; the file is not saved.
VeskString ReadOrAdd(CVeskIniFile* pkFile, const char* pcSection, const char* pcKey, const char* pcDefault) {
    // The section is created too when it is absent.
    return pkFile->GetOrAddSection(pcSection)->GetStringOrAdd(pcKey, pcDefault);
}

// The gear count of an upgrade as the eight gear slots can hold it.
int ClampGearCount(int iCount, const VeskString& kWhere) {
    // GearCount 10 logs and gives 8, -3 gives 0, and 5 stays 5.
    if (iCount > CPhysicalVehicleTemplate::kMaxGears) {
        VeskDebugLog(VeskString::Format("CPhysicsDataSet: %s has GearCount %d; only %d gears are read",
                                        kWhere.GetText(), iCount, CPhysicalVehicleTemplate::kMaxGears)
                         .GetText());
        return CPhysicalVehicleTemplate::kMaxGears;
    }
    return std::max(iCount, 0);
}

// The ten points of a spline section; only an entry of exactly two comma-separated items sets its
// point.
void ReadSpline(CVeskIniFile* pkFile, const char* pcSection, float (*pafPoints)[2]) {
    for (int i = 0; i < CPhysicsDataSet::kSplinePoints; ++i) {
        // Zeroing first means a missing file or section yields ten (0, 0) points.
        pafPoints[i][0] = 0.0f;
        pafPoints[i][1] = 0.0f;
    }
    const CVeskIniSection* pkSection = pkFile ? pkFile->FindSection(pcSection) : nullptr;
    if (!pkSection) return;
    for (int i = 0; i < CPhysicsDataSet::kSplinePoints; ++i) {
        // GetString does not add the key, unlike ReadOrAdd, so the file is not changed here.
        const VeskString kText = pkSection->GetString(VeskString::Format("%d", i).GetText(), kSplineDefault);
        const char* pcText = kText.GetText();
        const char* pcComma = std::strchr(pcText, ',');
        // "1.5, 200" sets (1.5, 200), since atof skips the space. "1,2,3" and "7" are skipped and
        // keep (0, 0).
        if (!pcComma || std::strchr(pcComma + 1, ',')) continue;
        pafPoints[i][0] = static_cast<float>(std::atof(pcText));
        pafPoints[i][1] = static_cast<float>(std::atof(pcComma + 1));
    }
}

// A count of "metaphysics.ini" (added as "0" when missing): a whole number from 0 to the bound.
// Anything else gets one "Error.log" line that names the file, the key and the value, and counts 0.
int ReadCount(CVeskIniSection* pkSection, const char* pcKey, int iBound, const char* pcOutcome) {
    // A missing key is added as "0" and counts 0 with no log line.
    const VeskString kText = pkSection->GetStringOrAdd(pcKey, "0");
    std::string_view kValue(kText.GetText());
    const auto IsBlank = [](char c) { return c == ' ' || c == '\t'; };
    while (!kValue.empty() && IsBlank(kValue.front())) kValue.remove_prefix(1);
    while (!kValue.empty() && IsBlank(kValue.back())) kValue.remove_suffix(1);
    // from_chars takes neither blanks nor a plus sign, so they are stripped first: " +12 " reads
    // 12.
    if (!kValue.empty() && kValue.front() == '+') kValue.remove_prefix(1);
    int iCount = -1;
    const char* pcEnd = kValue.data() + kValue.size();
    const std::from_chars_result kResult = std::from_chars(kValue.data(), pcEnd, iCount);
    // The whole text must parse: "12abc" and "3.5" stop early, "-1" is below range, and a number
    // too large for int sets ec; each of these is logged and counts 0.
    if (kResult.ec == std::errc() && kResult.ptr == pcEnd && iCount >= 0 && iCount <= iBound) return iCount;
    VeskErrorLog(VeskString::Format("%s: [%s] %s=%s is not a count from 0 to %d; %s", kMetaPhysicsFile,
                                    pkSection->GetName().GetText(), pcKey, kText.GetText(), iBound, pcOutcome)
                     .GetText());
    return 0;
}

VeskString UpgradeFileName(CVeskIniFile* pkMetaPhysics, const VeskString& kVehicle, int iUpgrade) {
    CVeskIniSection* pkSection = pkMetaPhysics ? pkMetaPhysics->FindSection(kVehicle.GetText()) : nullptr;
    // Empty when there is no metaphysics file or no section for the vehicle.
    if (!pkSection) return VeskString("");
    // A missing "upgradeN" key is added with empty text.
    return pkSection->GetStringOrAdd(VeskString::Format("upgrade%d", iUpgrade).GetText(), "");
}

}  // namespace

// 1 - e^(-rate): a rate of 1 gives about 0.632 and a rate of 0 gives 0.
float VehicleRotationDamping() { return 1.0f - std::exp(-kVehicleRotationDampingRates[0]); }

// ---- CPhysicsDataUpgrade

CPhysicsDataUpgrade::~CPhysicsDataUpgrade() {
    // The upgrade owns its elements.
    for (int i = 0; i < m_kValues.GetCount(); ++i) delete m_kValues[i];
}

void CPhysicsDataUpgrade::Add(const char* pcSection, const char* pcKey, float fValue) {
    // Duplicates are kept; FindValue returns the first one added.
    m_kValues.Add(new CPhysicsDataElement(VeskString(pcSection), VeskString(pcKey), fValue));
    m_iCount = m_kValues.GetCount();
}

const CPhysicsDataElement* CPhysicsDataUpgrade::FindValue(const char* pcSection, const char* pcKey) const {
    for (int i = 0; i < m_kValues.GetCount(); ++i) {
        const CPhysicsDataElement* pkElement = m_kValues[i];
        // Exact, case-sensitive match on both section and key, searched in a linear scan.
        if (std::strcmp(pkElement->m_kSection.GetText(), pcSection) == 0 &&
            std::strcmp(pkElement->m_kKey.GetText(), pcKey) == 0) {
            return pkElement;
        }
    }
    return nullptr;
}

float CPhysicsDataUpgrade::GetValueOr(const char* pcSection, const char* pcKey, float fDefault) const {
    const CPhysicsDataElement* pkElement = FindValue(pcSection, pcKey);
    return pkElement ? pkElement->m_fValue : fDefault;
}

// ---- CPhysicsDataVehicle

CPhysicsDataVehicle::CPhysicsDataVehicle(const VeskString& kName)
    : m_kName(kName), m_kLogFileName(VeskString::Format("PhysicsDebug\\%s_out.txt", kName.GetText())) {}

CPhysicsDataVehicle::~CPhysicsDataVehicle() {
    for (int i = 0; i < m_kUpgrades.GetCount(); ++i) delete m_kUpgrades[i];
    FreeTemplates();
    // The log file opened by DebugLog is closed here.
    if (m_pkLogFile) std::fclose(m_pkLogFile);
}

void CPhysicsDataVehicle::FreeTemplates() {
    for (int i = 0; i < m_kTemplates.GetCount(); ++i) delete m_kTemplates[i];
    m_kTemplates.Clear(true);
}

void CPhysicsDataVehicle::DebugLog(const char* pcLine) {
    // Writes only when both the compile-time switch and this vehicle's flag are on.
    if (!CPhysicsDataSet::kDebugLogSwitch || !m_bLogEnabled) return;
    if (!m_pkLogFile) {
        // Opened on the first line, in append mode, so runs add to one file.
        m_pkLogFile = std::fopen(m_kLogFileName.GetText(), "a+");
        if (!m_pkLogFile) {
            // A failed open switches logging off for this vehicle, so later calls do not retry.
            m_bLogEnabled = false;
            return;
        }
    }
    std::fprintf(m_pkLogFile, "%s\n", pcLine);
    ++m_iLogLines;
}

const CPhysicsDataUpgrade* CPhysicsDataVehicle::GetUpgrade(int iUpgrade) const {
    // Null for an index outside the read upgrades.
    return iUpgrade >= 0 && iUpgrade < m_kUpgrades.GetCount() ? m_kUpgrades[iUpgrade] : nullptr;
}

const CPhysicalVehicleTemplate* CPhysicsDataVehicle::GetTemplate(int iUpgrade) const {
    return iUpgrade >= 0 && iUpgrade < m_kTemplates.GetCount() ? m_kTemplates[iUpgrade] : nullptr;
}

// Appends one upgrade per call, so upgrade u is the u-th call. It reads every key of kKeyLists,
// then GearCount and the gears it allows, then numpoints and ten points for each spline section.
void CPhysicsDataVehicle::ReadUpgradeValues(const VeskString& kPath) {
    DebugLog("===================================================================");
    DebugLog(VeskString::Format("===> %s", kPath.GetText()).GetText());
    auto* pkUpgrade = new CPhysicsDataUpgrade(m_kName);
    CVeskIniFile* pkFile = CVeskIniFileSystem::GetDefault()->GetFile(kPath);
    const auto Read = [&](const char* pcSection, const char* pcKey, float fDefault) {
        // The default goes in as "%f" text, e.g. 1 becomes "1.000000", and is parsed back with
        // atof, so non-numeric text reads as 0.
        const VeskString kText = ReadOrAdd(pkFile, pcSection, pcKey, VeskString::Format("%f", fDefault).GetText());
        const float fValue = static_cast<float>(std::atof(kText.GetText()));
        DebugLog(VeskString::Format("Loading [%s], %s, %f", pcSection, pcKey, fValue).GetText());
        pkUpgrade->Add(pcSection, pcKey, fValue);
        return fValue;
    };
    for (const KeyList& kList : kKeyLists) {
        for (const char* pcKey : kList.m_apcKeys) {
            if (!pcKey) break;
            // Only MaxTurboBoostFactor defaults to 1, which BuildTemplate's clamp to at least 1
            // would give anyway.
            Read(kList.m_pcSection, pcKey, std::strcmp(pcKey, "MaxTurboBoostFactor") == 0 ? 1.0f : 0.0f);
        }
    }
    // The upgrade keeps the GearCount as read, while the float is cut to an int and clamped only
    // for this loop: 12 stores 12 but reads Gear0 to Gear7, and 3.9 reads three gears.
    const int iGears = ClampGearCount(static_cast<int>(Read(kGearSection, "GearCount", 0.0f)), kPath);
    for (int i = 0; i < iGears; ++i) Read(kGearSection, VeskString::Format("%s%d", "Gear", i).GetText(), 0.0f);
    for (const char* pcSection : kSplineSections) {
        Read(pcSection, "numpoints", 0.0f);
        for (int i = 0; i < CPhysicsDataSet::kSplinePoints; ++i) {
            const VeskString kKey = VeskString::Format("%d", i);
            // atof stops at the comma, so the entry "1.5, 200" stores only 1.5. Templates take
            // both coordinates from ReadSpline instead.
            const VeskString kText = ReadOrAdd(pkFile, pcSection, kKey.GetText(), kSplineDefault);
            const float fValue = static_cast<float>(std::atof(kText.GetText()));
            DebugLog(VeskString::Format("Loading [%s], %s, %f", pcSection, kKey.GetText(), fValue).GetText());
            pkUpgrade->Add(pcSection, kKey.GetText(), fValue);
        }
    }
    m_kUpgrades.Add(pkUpgrade);
}

void CPhysicsDataVehicle::BuildTemplates(CVeskIniFile* pkMetaPhysics) {
    // Templates are replaced, not added to; index u of m_kTemplates matches upgrade u.
    FreeTemplates();
    for (int u = 0; u < m_iUpgradeCount; ++u) {
        auto* pkTemplate = new CPhysicalVehicleTemplate;
        BuildTemplate(u, pkTemplate, pkMetaPhysics);
        // Added even when BuildTemplate fails, in which case the template keeps its constructed
        // defaults.
        m_kTemplates.Add(pkTemplate);
    }
}

bool CPhysicsDataVehicle::BuildTemplate(int iUpgrade, CPhysicalVehicleTemplate* pkTemplate,
                                        CVeskIniFile* pkMetaPhysics) const {
    // The index is checked against the stated count and, through GetUpgrade, the number of
    // upgrades actually read.
    const CPhysicsDataUpgrade* pkUpgrade = iUpgrade < m_iUpgradeCount ? GetUpgrade(iUpgrade) : nullptr;
    if (!pkUpgrade || !pkTemplate) return false;
    CPhysicalVehicleTemplate& T = *pkTemplate;
    const auto V = [pkUpgrade](const char* pcSection, const char* pcKey) {
        // A key missing from the upgrade reads as 0.
        return pkUpgrade->GetValueOr(pcSection, pcKey, 0.0f);
    };

    T.mass = V("GENERAL", "Mass");
    const float afInertia[3] = {V("GENERAL", "InertiaX"), V("GENERAL", "InertiaY"), V("GENERAL", "InertiaZ")};
    // Only three nonzero values are taken as the inertia itself (flag 0). Any zero falls back to
    // the scale factors 1, 1.8 and 1.7 (flag 1): (2, 3, 0) gives the scale factors.
    if (afInertia[0] != 0.0f && afInertia[1] != 0.0f && afInertia[2] != 0.0f) {
        T.m_iInertiaFlag = 0;
        std::copy(afInertia, afInertia + 3, T.m_afInertia);
    } else {
        T.m_iInertiaFlag = 1;
        T.m_afInertia[0] = 1.0f;
        T.m_afInertia[1] = 1.8f;
        T.m_afInertia[2] = 1.7f;
    }

    T.linearDamping = kVehicleLinearDamping;
    // Recomputed from the shared rate; the file holds no damping value.
    T.angularDamping = VehicleRotationDamping();
    T.fixed = false;
    T.collisionEnabled = true;
    T.m_ucCollisionEnabled = 1;
    T.m_kMassCentreShift = SgPoint3(V("GENERAL", "CenterMassX"), V("GENERAL", "CenterMassY"), V("GENERAL", "CenterMassZ"));

    T.m_fMaxSteerLo = V("GENERAL", "MaxSteerLo");
    T.m_fMaxSteerHi = V("GENERAL", "MaxSteerHi");
    // A missing value gives 1, 0.5 rises to 1, and 7 is cut to 5.
    T.m_fMaxTurboBoostFactor = std::clamp(pkUpgrade->GetValueOr("GENERAL", "MaxTurboBoostFactor", 1.0f), 1.0f, 5.0f);
    T.m_fMaxSteerAngleLo = V("GENERAL", "MaxSteerAngleLo");
    T.m_fMaxSteerAngleHi = V("GENERAL", "MaxSteerAngleHi");
    T.m_fMinSteerAngleLo = V("GENERAL", "MinSteerAngleLo");
    T.m_fMinSteerAngleHi = V("GENERAL", "MinSteerAngleHi");
    T.m_fBodyExtraG = V("GENERAL", "BodyExtraG");
    T.m_fFrontBrake = V("GENERAL", "FrontBrake");
    T.m_fRearBrake = V("GENERAL", "RearBrake");
    T.m_fHandBrake = V("GENERAL", "HandBrake");
    T.m_fDfOffset = V("GENERAL", "DfOffset");
    T.m_afSteeringParam[0] = V("GENERAL", "SteeringParamA");
    T.m_afSteeringParam[1] = V("GENERAL", "SteeringParamB");
    T.m_afSteeringParam[2] = V("GENERAL", "SteeringParamC");
    T.m_afSteeringParam[3] = V("GENERAL", "SteeringParamD");

    T.m_fMaxSpeed = V("ENGINEDATA", "MaxSpeed");
    T.m_fMaxRevSpeed = V("ENGINEDATA", "MaxRevSpeed");
    T.m_fEngineHP = V("ENGINEDATA", "EngineHP");
    T.m_fMaxRPM = V("ENGINEDATA", "MaxRPM");
    T.m_fMinRPM = V("ENGINEDATA", "MinRPM");
    T.m_fAxleTorqueRatio = V("ENGINEDATA", "AxleTorqueRatio");
    T.m_fAxleRatio = V("ENGINEDATA", "AxleRatio");
    // The values hold what was read; only counts the eight slots can take were read at all.
    T.m_iGearCount = std::clamp(static_cast<int>(V(kGearSection, "GearCount")), 0, CPhysicalVehicleTemplate::kMaxGears);
    for (int i = 0; i < CPhysicalVehicleTemplate::kMaxGears; ++i) {
        // Slots past the count are zeroed: a count of 5 leaves slots 5 to 7 at 0.
        T.m_afGears[i] = i < T.m_iGearCount ? V(kGearSection, VeskString::Format("Gear%d", i).GetText()) : 0.0f;
    }

    const float afSpring[2] = {V("SUSPENSION", "FwheelSpringConst"), V("SUSPENSION", "RwheelSpringConst")};
    const float afDamping[2] = {V("SUSPENSION", "FwheelDampening"), V("SUSPENSION", "RwheelDampening")};
    for (int i = 0; i < CPhysicalVehicleTemplate::kMaxWheels; ++i) {
        // Slots 0 and 1 take the front values and slots 2 and 3 the rear ones, matching the slot
        // order of the wheel positions.
        const int iAxle = i < 2 ? 0 : 1;
        T.m_afSpringConst[i] = afSpring[iAxle];
        T.m_afDamping[i] = afDamping[iAxle];
        // Compression damping is 80% of extension damping, e.g. 1000 gives 800. The force limit is
        // fixed at 80000 whatever the file says.
        T.m_afCompressionDamping[i] = 0.8f * afDamping[iAxle];
        T.m_afMaxSuspensionForce[i] = 80000.0f;
    }
    T.m_afStabilizer[0] = V("SUSPENSION", "FwheelStabilizer");
    T.m_afStabilizer[1] = V("SUSPENSION", "RwheelStabilizer");

    constexpr const char* kWheelPar[10] = {"FwheelParA", "FwheelParB", "FwheelParC", "FwheelParD", "FwheelFactor",
                                           "RwheelParA", "RwheelParB", "RwheelParC", "RwheelParD", "RwheelFactor"};
    // The ten names fill m_afWheelPar in the order its header comment lists.
    for (int i = 0; i < 10; ++i) T.m_afWheelPar[i] = V("WHEELDATA", kWheelPar[i]);
    T.m_fFWheelFricFactor = V("WHEELDATA", "FWheelFricFactor");
    T.m_fRWheelFricFactor = V("WHEELDATA", "RWheelFricFactor");
    T.m_fFWheelFricOffset = V("WHEELDATA", "FWheelFricOffset");
    T.m_fRWheelFricOffset = V("WHEELDATA", "RWheelFricOffset");

    T.m_fLowSpeedRatio = V("ENGINEDATA", "LowSpeedRatio");
    T.m_fHighSpeedRatio = V("ENGINEDATA", "HighSpeedRatio");
    T.m_fStartChangeRatio = V("ENGINEDATA", "StartChangeRatio");
    T.m_fStopChangeRatio = V("ENGINEDATA", "StopChangeRatio");
    T.m_fDownforceA = V("GENERAL", "DownforceA");
    T.m_fDownforceB = V("GENERAL", "DownforceB");

    constexpr const char* kAxes = "XYZ";
    for (int i = 0; i < 3; ++i) {
        // Keys are built per axis, e.g. "RotClipSpeedX", "RotClipSpeedY", "RotClipSpeedZ".
        T.m_afRotClipSpeed[i] = V("CLIPPING", VeskString::Format("RotClipSpeed%c", kAxes[i]).GetText());
        T.m_afRotClipAccel[i] = V("CLIPPING", VeskString::Format("RotClipAccel%c", kAxes[i]).GetText());
        T.m_afTransClipSpeed[i] = V("CLIPPING", VeskString::Format("TransClipSpeed%c", kAxes[i]).GetText());
        T.m_afTransClipAccel[i] = V("CLIPPING", VeskString::Format("TransClipAccel%c", kAxes[i]).GetText());
    }
    T.m_fTorquePitchFactor = V("CLIPPING", "TorquePitchFactor");
    T.m_fTorqueRollFactor = V("CLIPPING", "TorqueRollFactor");
    T.m_fTorqueYawFactor = V("CLIPPING", "TorqueYawFactor");

    // The spline points come from the upgrade file named in metaphysics.ini, resolved under the
    // "vehicle" kind, not from the stored upgrade entries.
    const VeskString kFile = UpgradeFileName(pkMetaPhysics, m_kName, iUpgrade);
    CVeskIniFile* pkFile =
        CVeskIniFileSystem::GetDefault()->GetFile(CVeskSgApplication::DataPath(kMetaPhysicsKind, kFile.GetText()));
    // ReadSpline accepts a null file and leaves zeroed points.
    ReadSpline(pkFile, kSplineSections[0], T.m_afFrontWheelFriction);
    ReadSpline(pkFile, kSplineSections[1], T.m_afRearWheelFriction);
    ReadSpline(pkFile, kSplineSections[2], T.m_afEnginePower);
    return true;
}

// ---- CPhysicsDataSet

CPhysicsDataSet::~CPhysicsDataSet() {
    // The set owns its vehicles, and each vehicle owns its upgrades and templates.
    for (int i = 0; i < m_kVehicles.GetCount(); ++i) delete m_kVehicles[i];
}

// Null until the first GetOrLoad and after Release; it never loads.
CPhysicsDataSet* CPhysicsDataSet::Get() { return CPhysicsState::Get().m_pkDataSet; }

CPhysicsDataSet* CPhysicsDataSet::GetOrLoad() {
    CPhysicsDataSet*& pkDataSet = CPhysicsState::Get().m_pkDataSet;
    // Only the first call creates and loads; later calls return the same set until Release.
    if (!pkDataSet) {
        pkDataSet = new CPhysicsDataSet;
        pkDataSet->Load();
    }
    return pkDataSet;
}

void CPhysicsDataSet::Release() {
    CPhysicsDataSet*& pkDataSet = CPhysicsState::Get().m_pkDataSet;
    // The shared pointer is nulled, so the next GetOrLoad loads again.
    delete pkDataSet;
    pkDataSet = nullptr;
}

void CPhysicsDataSet::Load() {
    CVeskIniFile* pkMetaPhysics =
        CVeskIniFileSystem::GetDefault()->GetFile(CVeskSgApplication::DataPath(kMetaPhysicsKind, kMetaPhysicsFile));
    CVeskIniSection* pkVehicles = pkMetaPhysics->GetOrAddSection("VEHICLES");
    // A count outside 0 to kMaxVehicleCount is logged and no vehicle is read.
    const int iCount = ReadCount(pkVehicles, "count", kMaxVehicleCount, "no vehicle is read");
    for (int i = 0; i < iCount; ++i) {
        // Names sit under the keys "0" to count-1; a missing key is added as "0", and that text
        // becomes the name.
        const VeskString kName = pkVehicles->GetStringOrAdd(VeskString::Format("%d", i).GetText(), "0");
        // A repeated name keeps the first vehicle and skips the later entry.
        if (FindVehicle(kName)) continue;
        auto* pkVehicle = new CPhysicsDataVehicle(kName);
        ReadUpgradeDataFromFile(pkVehicle, kName, pkMetaPhysics);
        m_kVehicles.Add(pkVehicle);
    }
    m_bLoaded = true;
}

void CPhysicsDataSet::ReadUpgradeDataFromFile(CPhysicsDataVehicle* pkVehicle, const VeskString& kName,
                                              CVeskIniFile* pkMetaPhysics) {
    CVeskIniSection* pkSection = pkMetaPhysics ? pkMetaPhysics->FindSection(kName.GetText()) : nullptr;
    // Without a section the vehicle is still added by Load, with no upgrades or templates.
    if (!pkVehicle || !pkSection) return;
    pkVehicle->SetUpgradeCount(ReadCount(pkSection, "numupgrades", kMaxUpgradeCount, "the vehicle has no upgrades"));
    for (int u = 0; u < pkVehicle->GetUpgradeCount(); ++u) {
        // A missing "upgradeN" key is added empty, and the path is built from the empty name.
        const VeskString kFile = pkSection->GetStringOrAdd(VeskString::Format("upgrade%d", u).GetText(), "");
        const VeskString kPath = CVeskSgApplication::DataPath(kUpgradeKind, kFile.GetText());
        pkVehicle->DebugLog(VeskString::Format(">>CPhysicsDataSet::ReadUpgradeDataFromFile: %s", kPath.GetText()).GetText());
        pkVehicle->ReadUpgradeValues(kPath);
    }
    // Templates are built only after every upgrade has been read.
    pkVehicle->BuildTemplates(pkMetaPhysics);
}

float CPhysicsDataSet::GetValue(CPhysicsDataVehicle* pkVehicle, int iUpgrade, const char* pcSection,
                                const char* pcKey, float fDefault) {
    const CPhysicsDataUpgrade* pkUpgrade =
        pkVehicle && iUpgrade < pkVehicle->GetUpgradeCount() ? pkVehicle->GetUpgrade(iUpgrade) : nullptr;
    const CPhysicsDataElement* pkElement = pkUpgrade ? pkUpgrade->FindValue(pcSection, pcKey) : nullptr;
    if (!pkElement) {
        // With no vehicle there is no log to write, and only the default comes back.
        if (pkVehicle) {
            pkVehicle->DebugLog(
                VeskString::Format("Unable to find value or [%s][%d] %s", pcSection, iUpgrade, pcKey).GetText());
        }
        return fDefault;
    }
    pkVehicle->DebugLog(VeskString::Format("CPhysicsDataSet::GetValue for [%s][%d] %s : %f", pcSection,
                                           pkElement->m_iValue, pcKey, pkElement->m_fValue)
                            .GetText());
    // The stored value is returned whatever fDefault is.
    return pkElement->m_fValue;
}

bool CPhysicsDataSet::GetVehicleTemplateName(const char* pcModelName, int iVariant, VeskString& kName) {
    // Model "car" with variant 2 gives "car_2.ini"; a null model gives "_2.ini".
    const VeskString kFile = VeskString::Format("%s_%d.ini", pcModelName ? pcModelName : "", iVariant);
    CVeskIniFile* pkIni = CVeskIniFileSystem::GetDefault()->GetFile(CVeskSgApplication::DataPath("Vehicle", kFile.GetText()));
    CVeskIniSection* pkSection = pkIni ? pkIni->FindSection("physics") : nullptr;
    if (!pkSection) return false;
    // A missing key is added empty, so true can come with an empty name.
    kName = pkSection->GetStringOrAdd("physicstemplatename", "");
    return true;
}

CPhysicsDataVehicle* CPhysicsDataSet::FindVehicle(const VeskString& kName) const {
    for (int i = 0; i < m_kVehicles.GetCount(); ++i) {
        // Exact VeskString equality, searched in a linear scan.
        if (m_kVehicles[i]->GetName() == kName) return m_kVehicles[i];
    }
    return nullptr;
}

// ---- Copying into a game object's template

bool CopyVehicleTemplate(CPhysicalVehicleTemplate* pkDestination, const CPhysicalVehicleTemplate* pkSource) {
    // Tuning values only: the destination keeps its wheel templates, wheel positions, raycast flag
    // and wheel count.
    if (!pkDestination || !pkSource) return false;
    CPhysicalVehicleTemplate& D = *pkDestination;
    const CPhysicalVehicleTemplate& S = *pkSource;
    D.mass = S.mass;
    D.m_iInertiaFlag = S.m_iInertiaFlag;
    std::copy(S.m_afInertia, S.m_afInertia + 3, D.m_afInertia);
    D.linearDamping = S.linearDamping;
    // Angular damping is recomputed from the shared rate rather than copied from the source.
    D.angularDamping = VehicleRotationDamping();
    // Movable whatever the node's physics section said.
    D.fixed = false;
    D.collisionEnabled = true;
    D.m_ucCollisionEnabled = 1;
    D.m_kMassCentreShift = S.m_kMassCentreShift;
    D.m_fMaxSteerLo = S.m_fMaxSteerLo;
    D.m_fMaxSteerHi = S.m_fMaxSteerHi;
    D.m_fMaxTurboBoostFactor = S.m_fMaxTurboBoostFactor;
    D.m_fMaxSteerAngleLo = S.m_fMaxSteerAngleLo;
    D.m_fMaxSteerAngleHi = S.m_fMaxSteerAngleHi;
    D.m_fMinSteerAngleLo = S.m_fMinSteerAngleLo;
    D.m_fMinSteerAngleHi = S.m_fMinSteerAngleHi;
    D.m_fBodyExtraG = S.m_fBodyExtraG;
    D.m_fFrontBrake = S.m_fFrontBrake;
    D.m_fRearBrake = S.m_fRearBrake;
    D.m_fHandBrake = S.m_fHandBrake;
    D.m_fDfOffset = S.m_fDfOffset;
    std::copy(S.m_afSteeringParam, S.m_afSteeringParam + 4, D.m_afSteeringParam);
    D.m_fMaxSpeed = S.m_fMaxSpeed;
    D.m_fMaxRevSpeed = S.m_fMaxRevSpeed;
    D.m_fEngineHP = S.m_fEngineHP;
    D.m_fMaxRPM = S.m_fMaxRPM;
    D.m_fMinRPM = S.m_fMinRPM;
    D.m_fAxleTorqueRatio = S.m_fAxleTorqueRatio;
    D.m_fAxleRatio = S.m_fAxleRatio;
    D.m_iGearCount = std::clamp(S.m_iGearCount, 0, CPhysicalVehicleTemplate::kMaxGears);
    // Only the first count gears are copied: with 3, slots 3 to 7 of the destination keep their
    // old values.
    std::copy(S.m_afGears, S.m_afGears + D.m_iGearCount, D.m_afGears);
    for (int i = 0; i < CPhysicalVehicleTemplate::kMaxWheels; ++i) {
        D.m_afSpringConst[i] = S.m_afSpringConst[i];
        D.m_afDamping[i] = S.m_afDamping[i];
        D.m_afCompressionDamping[i] = S.m_afCompressionDamping[i];
        D.m_afMaxSuspensionForce[i] = S.m_afMaxSuspensionForce[i];
    }
    std::copy(S.m_afStabilizer, S.m_afStabilizer + 2, D.m_afStabilizer);
    std::copy(S.m_afWheelPar, S.m_afWheelPar + 10, D.m_afWheelPar);
    D.m_fFWheelFricFactor = S.m_fFWheelFricFactor;
    D.m_fRWheelFricFactor = S.m_fRWheelFricFactor;
    D.m_fFWheelFricOffset = S.m_fFWheelFricOffset;
    D.m_fRWheelFricOffset = S.m_fRWheelFricOffset;
    D.m_fLowSpeedRatio = S.m_fLowSpeedRatio;
    D.m_fHighSpeedRatio = S.m_fHighSpeedRatio;
    D.m_fStartChangeRatio = S.m_fStartChangeRatio;
    D.m_fStopChangeRatio = S.m_fStopChangeRatio;
    D.m_fDownforceA = S.m_fDownforceA;
    D.m_fDownforceB = S.m_fDownforceB;
    for (int i = 0; i < 3; ++i) {
        D.m_afTransClipSpeed[i] = S.m_afTransClipSpeed[i];
        D.m_afTransClipAccel[i] = S.m_afTransClipAccel[i];
        D.m_afRotClipSpeed[i] = S.m_afRotClipSpeed[i];
        D.m_afRotClipAccel[i] = S.m_afRotClipAccel[i];
    }
    D.m_fTorquePitchFactor = S.m_fTorquePitchFactor;
    D.m_fTorqueRollFactor = S.m_fTorqueRollFactor;
    D.m_fTorqueYawFactor = S.m_fTorqueYawFactor;
    for (int i = 0; i < CPhysicalVehicleTemplate::kSplinePoints; ++i) {
        for (int j = 0; j < 2; ++j) {
            D.m_afFrontWheelFriction[i][j] = S.m_afFrontWheelFriction[i][j];
            D.m_afRearWheelFriction[i][j] = S.m_afRearWheelFriction[i][j];
            D.m_afEnginePower[i][j] = S.m_afEnginePower[i][j];
        }
    }
    // True whenever both pointers are given; no copied value is checked.
    return true;
}
