#pragma once
// A vehicle's skid marks, started, extended and ended per wheel: a wheel that skids for 0.1 s gets
// a mark of the level's "SkidMarkType", which grows while it skids and fades once the wheel has
// stopped skidding for 0.08 s (at once when it leaves the ground).
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "game/vehicles/graphics/CVeskGameObjectSkidMarkType.h"

class CVehicle;
class CVeskGameLevel;
class CVeskGameObjectSkidMark;
class CWheelInfo;
struct CVehicleTireSettings;
struct CVeskGameFrameInfo;

class CVehicleEffect : public CVeskRC {
public:
    // Modes: 0 every mark ends, 1 only existing marks go on, 2 new marks may start.
    enum { kMarksEnd = 0, kMarksContinue = 1, kMarksStart = 2 };
    static constexpr int kWheels = 4;
    // Skid intensity above which a wheel leaves a mark.
    static constexpr float kSkidThreshold = 0.37f;
    static constexpr float kStartDelay = 0.1f;
    static constexpr float kEndDelay = 0.08f;

    // One wheel's mark and how its marks look.
    struct CSkidRecord {
        CVeskObjectRef m_kMark;
        CVeskGameObjectSkidMarkType* m_pkType = nullptr;
        CVeskGameLevel* m_pkLevel = nullptr;
        float m_fTime = 0.0f;
        CVeskSkidMarkSurface m_kSurface;
        // Negative: 15 s.
        float m_fFadeTime = -1.0f;
        // Keeps the mark while the wheel is off the ground.
        bool m_bKeepWithoutContact = false;
    };

    CVehicleEffect();
    ~CVehicleEffect() override;

    // How many wheels hold a skid mark afterwards.
    int UpdateWheels(const CVeskGameFrameInfo& kInfo, CVehicle* pkVehicle, int iMode, const CVehicleTireSettings& kTires);
    // One wheel's record for the frame; the level is the one whose "SkidMarkType" makes marks.
    void UpdateSkidRecord(int iWheel, bool bSkidding, CWheelInfo* pkWheel, const CVehicleTireSettings& kTires,
                          const CVeskGameFrameInfo& kInfo, CVeskGameLevel* pkLevel);

    CSkidRecord& GetRecord(int iWheel) { return m_akRecords[iWheel]; }
    // The live mark of the wheel, or null.
    CVeskGameObjectSkidMark* GetMark(int iWheel);
    // The vehicle's switch for its wheel effects; race cars of players get it from the race set-up.
    void SetWheelEffectsEnabled(bool bEnabled) { m_bWheelEffectsEnabled = bEnabled; }
    bool AreWheelEffectsEnabled() const { return m_bWheelEffectsEnabled; }

private:
    void EndMark(CSkidRecord& kRecord);

    bool m_bWheelEffectsEnabled = false;
    CSkidRecord m_akRecords[kWheels];
};
