#pragma once
// The race's head-up display of one player: binds the overlay scene's elements by their
// "OverlayEntity" names and refreshes them every frame from the player's car: speed, gear, damage,
// turbo, wrong way, lap, position, times and money. The show operations choose which groups the
// race's mode displays; an element the scene lacks is simply left out.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskIntPairList.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/hud/CAppOverlayVehicleReader.h"
#include "game/hud/COverlayController.h"

class CVeskGameObject;
class CVeskIniFile;
class CVGOOverlayElementAnimable;
class CVGOOverlayElementAnimableText;

class CAppOverlayControllerIndicators : public COverlayController {
public:
    enum AnimationElement : int32_t {
        ANIMATION_SPEED = 0,
        ANIMATION_TURBO = 1,
        ANIMATION_DAMAGE = 2,
        ANIMATION_WRONGWAY = 3,
        ANIMATION_COUNTDOWN = 4,
        ANIMATION_ELEMENT_COUNT = 5
    };
    enum TextElement : int32_t {
        TEXT_CURRENTLAP = 0,
        TEXT_LAPCOUNT = 1,
        TEXT_LAPLABEL = 2,
        TEXT_LAPSLASH = 3,
        TEXT_POSITIONCOUNT = 4,
        TEXT_CURRENTPOSITION = 5,
        TEXT_POSITIONLABEL = 6,
        TEXT_POSITIONSLASH = 7,
        TEXT_AMOUNTOFMONEYLABEL = 8,
        TEXT_AMOUNTOFMONEY = 9,
        TEXT_SPEEDTEXT = 10,
        TEXT_SPEEDTYPETEXT = 11,
        TEXT_CURRENTGEAR = 12,
        TEXT_CURRENTTIME = 13,
        TEXT_CURRENTTIMELABEL = 14,
        TEXT_LASTTIME = 15,
        TEXT_LASTTIMELABEL = 16,
        TEXT_BESTTIME = 17,
        TEXT_BESTTIMELABEL = 18,
        TEXT_REMARK = 19,
        TEXT_TURBOTEXT = 20,
        TEXT_DAMAGETEXT = 21,
        TEXT_ELEMENT_COUNT = 22
    };

    // Language texts the display shows.
    static constexpr int32_t TEXT_ID_TIME_LEFT = 1018;
    static constexpr int32_t TEXT_ID_BEST_TIME_TRIAL = 30006;
    static constexpr int32_t TEXT_ID_MPH = 30012;
    static constexpr int32_t TEXT_ID_KMH = 30013;
    static constexpr int32_t TEXT_ID_BEST_TIME = 30027;
    // The run mode whose best time is the time trial's.
    static constexpr int32_t RUN_MODE_TIME_TRIAL = 1;
    // The shown speed and top speed in miles per hour.
    static constexpr float MILES_PER_KILOMETRE = 0.625f;
    // Continuous wrong-way driving longer than this shows the sign.
    static constexpr float WRONG_WAY_DELAY = 0.2f;

    // "Speed" 0 ... "CountDown" 4.
    class CAnimationElementPairList : public CVeskIntPairList {
    public:
        CAnimationElementPairList();
    };
    // "CurrentLap" 0 ... "DamageText" 21.
    class CTextElementPairList : public CVeskIntPairList {
    public:
        CTextElementPairList();
    };

    // Section "Overlay" of the settings file; the constructor's values until Load reads it.
    struct COverlaySettings {
        float m_fDamageBlinkPeriod = 1.0f;
        float m_fDamageDangerLevel = 0.75f;
        float m_fFinishedBlinkPeriod = 1.0f;
        float m_fLapBlinkPeriod = 1.0f;
        float m_fMoneyBlinkPeriod = 1.0f;
        float m_fMoneyVelocity = 1000.0f;
        float m_fPositionGlowPeriod = 1.0f;
        float m_fResetBlinkPeriod = 1.0f;
        float m_fTotalLossBlinkPeriod = 1.0f;
        float m_fTurboBlinkPeriod = 1.0f;
        float m_fTurboFullLevel = 0.9f;
        float m_fWrongWayBlinkPeriod = 1.0f;
    };

    // The settings file is the application INI until SetVehicle names another.
    explicit CAppOverlayControllerIndicators(CAppOverlayLevel* pkLevel);
    ~CAppOverlayControllerIndicators() override;

    // The scene, then section "Overlay" (missing keys added, the file not saved), the elements
    // bound and the texts reset.
    bool Load(const char* pcScenePath, const CVeskGameFrameInfo& kDescription) override;
    // Refreshes the elements from the car at the frame.
    void Update(const CVeskGameFrameInfo& kInfo) override;

    void SetVehicle(CVeskIniFile* pkSettings, CVeskGameObject* pkVehicle);
    void ShowLap(bool bShow);
    void ShowPosition(bool bShow);
    void ShowTimes(bool bShow);
    // Also makes the next update show the car's money at once.
    void ShowMoney(bool bShow);
    void SetCountDown(bool bShow);
    // 0..1 of the countdown's animation.
    void SetCountDownPosition(float fPosition);
    void ShowDamage(bool bShow);
    void ShowTurbo(bool bShow);
    // The running time as the time left of a chase, with its remark.
    void ShowTimeLeft(bool bShow);
    void SetElementValue(int iIndex, bool bShown);
    void SetTextElementShown(int iIndex, bool bShown);

    // Each kept element goes into the slot its name gives (texts by the text list, the other
    // animable elements by the animation list, names ignoring case); unknown names are left out
    // and a later element of a name takes the slot.
    void BindElements();
    void ResetTexts();

    // "--:--:--" for 0, else minutes, seconds and hundredths as "mm:ss:hh", each cut to two
    // digits.
    static VeskString FormatTime(float fSeconds);
    // The last two decimal digits.
    static VeskString FormatTwoDigits(int32_t iNumber);

    // The car's readings come through this from now on (null: the default reader).
    void SetVehicleReader(CAppOverlayVehicleReader* pkReader);

    CVGOOverlayElementAnimable* GetAnimationElement(int iIndex) const;
    CVGOOverlayElementAnimableText* GetTextElement(int iIndex) const;
    // The text of the text element, or empty without the element.
    VeskString GetElementText(int iIndex) const;
    const COverlaySettings& GetSettings() const { return m_kSettings; }
    CVeskIniFile* GetSettingsIni() const { return m_spSettings.Get(); }
    CVeskGameObject* GetVehicle() const;
    bool IsImperialUnits() const { return m_bImperialUnits; }
    bool IsDamageBlinking() const { return m_bDamageBlinking; }
    bool IsWrongWayShown() const { return m_bWrongWayShown; }
    int32_t GetShownMoney() const { return m_iShownMoney; }
    int32_t GetShownLap() const { return m_iShownLap; }
    int32_t GetShownPosition() const { return m_iShownPosition; }
    int32_t GetLapCount() const { return m_iLapCount; }
    int32_t GetPositionCount() const { return m_iPositionCount; }

private:
    void SetText(int iIndex, const VeskString& kText);
    void SetTextID(int iIndex, int32_t iTextID);
    void UpdateDamage(const CAppOverlayVehicleReadings& kCar);
    void UpdateSpeed(const CAppOverlayVehicleReadings& kCar);
    void UpdateGear(const CAppOverlayVehicleReadings& kCar);
    void UpdateWrongWay(const CAppOverlayVehicleReadings& kCar, float fFrameStep);
    void UpdateLap(const CAppOverlayVehicleReadings& kCar);
    void UpdatePosition(const CAppOverlayVehicleReadings& kCar);
    void UpdateTurbo(const CAppOverlayVehicleReadings& kCar);
    void UpdateMoney(const CAppOverlayVehicleReadings& kCar, float fFrameStep);

    CVeskObjectRef m_akAnimationElements[ANIMATION_ELEMENT_COUNT];
    CVeskObjectRef m_akTextElements[TEXT_ELEMENT_COUNT];
    CVeskRCPtr<CVeskIniFile> m_spSettings;
    CVeskObjectRef m_kVehicle;
    COverlaySettings m_kSettings;
    float m_fLastTurbo = 0.0f;
    float m_fWrongWayTime = 0.0f;
    bool m_bDamageBlinking = false;
    bool m_bMoneyJump = false;
    bool m_bImperialUnits = true;
    bool m_bWrongWayShown = false;
    int32_t m_iShownMoney = -1;
    int32_t m_iShownPosition = -1;
    int32_t m_iShownGear = -1;
    int32_t m_iLapCount = 0;
    int32_t m_iShownLap = -1;
    int32_t m_iPositionCount = 0;
    CVeskRCPtr<CAppOverlayVehicleReader> m_spReader;
};
