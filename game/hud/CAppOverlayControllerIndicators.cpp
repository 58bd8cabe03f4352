/*
 * Implements one player's head-up display. Load reads the overlay settings, binds the scene's
 * elements into fixed slots through two name-to-slot lists, and resets the texts from the run
 * settings. Each Update reads the car through the reader into a readings struct, then refreshes
 * every group from it. Members remember what is shown, so most texts are rewritten only on a
 * change. Blinks and glows start once when a threshold is crossed and stop when it is crossed
 * back. Slots without an element turn every write into a no-op, and float-to-integer conversions
 * go through a guarded truncation.
 */
#include "game/hud/CAppOverlayControllerIndicators.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iterator>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/CVeskLanguage.h"
#include "game/gamedata/CAppDataManager.h"
#include "game/gamedata/CGameRunSettings.h"
#include "game/hud/CAppOverlayLevel.h"
#include "game/hud/CVGOOverlayElementAnimableText.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameObject.h"
#include "shell/CVeskSgApplication.h"

namespace {

// Each name's position must equal its enum value; the static asserts check only the counts, not
// the order.
const char* const kapcAnimationNames[] = {"Speed", "Turbo", "Damage", "WrongWay", "CountDown"};
const char* const kapcTextNames[] = {
    "CurrentLap", "LapCount", "LapLabel", "LapSlash", "PositionCount", "CurrentPosition",
    "PositionLabel", "PositionSlash", "AmountOfMoneyLabel", "AmountOfMoney", "SpeedText", "SpeedTypeText",
    "CurrentGear", "CurrentTime", "CurrentTimeLabel", "LastTime", "LastTimeLabel", "BestTime",
    "BestTimeLabel", "Remark", "TurboText", "DamageText"};
static_assert(std::size(kapcAnimationNames) == CAppOverlayControllerIndicators::ANIMATION_ELEMENT_COUNT);
static_assert(std::size(kapcTextNames) == CAppOverlayControllerIndicators::TEXT_ELEMENT_COUNT);

// Toward zero, as a C cast would, but defined for every float: NaN gives 0 and what lies beyond
// the 64-bit range is held at its ends.
int64_t Truncate(float fValue) {
    // NaN is the only value unequal to itself.
    if (!(fValue == fValue)) return 0;
    // The bound lies just under the int64 maximum of about 9.22e18, so the clamped casts stay in
    // range. Example: 1e19f gives 9.2e18, and -3.7f gives -3.
    constexpr float kLimit = 9.2e18f;
    if (fValue >= kLimit) return static_cast<int64_t>(kLimit);
    if (fValue <= -kLimit) return -static_cast<int64_t>(kLimit);
    return static_cast<int64_t>(fValue);
}

// Example: 3e9f truncates to 3000000000, which is above the int32 range and so yields INT32_MAX.
int32_t TruncateToInt(float fValue) {
    const int64_t iValue = Truncate(fValue);
    if (iValue > INT32_MAX) return INT32_MAX;
    if (iValue < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(iValue);
}

// A null element is ignored, so a missing scene element costs nothing. The restart flag is only
// ever set here, never cleared, so passing false leaves an earlier request in place.
void Blink(CVGOOverlayElement* pkElement, float fPeriod, int32_t iCount, bool bRestart) {
    if (!pkElement) return;
    pkElement->m_bBlinking = true;
    pkElement->m_fBlinkPeriod = fPeriod;
    pkElement->m_iBlinkCount = iCount;
    if (bRestart) pkElement->m_bRestartBlink = true;
}

// A period of 1 and a count of -1 are left as the resting values.
void StopBlinking(CVGOOverlayElement* pkElement) {
    if (!pkElement) return;
    pkElement->m_bBlinking = false;
    pkElement->m_fBlinkPeriod = 1.0f;
    pkElement->m_iBlinkCount = -1;
}

// May be null; each caller falls back to zero values.
const CGameRunSettings* IndicatorRunSettings() { return CAppDataManager::Get().GetRunSettings(); }

}  // namespace

// Names are added in index order, so each name maps to its enum value.
CAppOverlayControllerIndicators::CAnimationElementPairList::CAnimationElementPairList()
    : CVeskIntPairList(VeskString("AnimationElement")) {
    for (int32_t i = 0; i < ANIMATION_ELEMENT_COUNT; ++i) Add(kapcAnimationNames[i], i);
}

CAppOverlayControllerIndicators::CTextElementPairList::CTextElementPairList()
    : CVeskIntPairList(VeskString("TextElement")) {
    for (int32_t i = 0; i < TEXT_ELEMENT_COUNT; ++i) Add(kapcTextNames[i], i);
}

// The default reader means m_spReader is set from the start, and SetVehicleReader keeps it set.
// Without an application there is no settings file until SetVehicle.
CAppOverlayControllerIndicators::CAppOverlayControllerIndicators(CAppOverlayLevel* pkLevel)
    : COverlayController(pkLevel), m_spReader(new CAppOverlayVehicleReader) {
    if (CVeskSgApplication* pkApplication = GetVeskApplication()) m_spSettings = pkApplication->GetApplicationIni();
}

CAppOverlayControllerIndicators::~CAppOverlayControllerIndicators() = default;

// Load reads m_spSettings, so SetVehicle must come before Load for the vehicle's own "Overlay"
// section to take effect.
void CAppOverlayControllerIndicators::SetVehicle(CVeskIniFile* pkSettings, CVeskGameObject* pkVehicle) {
    m_spSettings = pkSettings;
    m_kVehicle = static_cast<CVeskObjectWithRefProp*>(pkVehicle);
}

CVeskGameObject* CAppOverlayControllerIndicators::GetVehicle() const {
    return static_cast<CVeskGameObject*>(m_kVehicle.Get());
}

// A null reader is replaced with a fresh default one.
void CAppOverlayControllerIndicators::SetVehicleReader(CAppOverlayVehicleReader* pkReader) {
    m_spReader = pkReader ? pkReader : new CAppOverlayVehicleReader;
}

// The dynamic cast turns an empty slot, or an element of another type, into null.
CVGOOverlayElementAnimable* CAppOverlayControllerIndicators::GetAnimationElement(int iIndex) const {
    if (iIndex < 0 || iIndex >= ANIMATION_ELEMENT_COUNT) return nullptr;
    return dynamic_cast<CVGOOverlayElementAnimable*>(m_akAnimationElements[iIndex].Get());
}

CVGOOverlayElementAnimableText* CAppOverlayControllerIndicators::GetTextElement(int iIndex) const {
    if (iIndex < 0 || iIndex >= TEXT_ELEMENT_COUNT) return nullptr;
    return dynamic_cast<CVGOOverlayElementAnimableText*>(m_akTextElements[iIndex].Get());
}

VeskString CAppOverlayControllerIndicators::GetElementText(int iIndex) const {
    const CVGOOverlayElementAnimableText* pkText = GetTextElement(iIndex);
    return pkText ? pkText->m_kTextGenerator.GetText() : VeskString();
}

// ---- Loading

bool CAppOverlayControllerIndicators::Load(const char* pcScenePath, const CVeskGameFrameInfo& kDescription) {
    // If the scene fails to load, nothing is bound or reset.
    if (!COverlayController::Load(pcScenePath, kDescription)) return false;
    if (CVeskIniSection* pkSection = m_spSettings.IsValid() ? m_spSettings->GetOrAddSection("Overlay") : nullptr) {
        COverlaySettings& k = m_kSettings;
        k.m_fDamageBlinkPeriod = pkSection->GetFloatOrAdd("DamageBlinkPeriod", 1.0f);
        k.m_fDamageDangerLevel = pkSection->GetFloatOrAdd("DamageDangerLevel", 0.75f);
        k.m_fFinishedBlinkPeriod = pkSection->GetFloatOrAdd("FinishedBlinkPeriod", 1.0f);
        k.m_fLapBlinkPeriod = pkSection->GetFloatOrAdd("LapBlinkPeriod", 1.0f);
        k.m_fMoneyBlinkPeriod = pkSection->GetFloatOrAdd("MoneyBlinkPeriod", 1.0f);
        k.m_fMoneyVelocity = pkSection->GetFloatOrAdd("MoneyVelocity", 1000.0f);
        k.m_fPositionGlowPeriod = pkSection->GetFloatOrAdd("PositionGlowPeriod", 1.0f);
        k.m_fResetBlinkPeriod = pkSection->GetFloatOrAdd("ResetBlinkPeriod", 1.0f);
        k.m_fTotalLossBlinkPeriod = pkSection->GetFloatOrAdd("TotalLossBlinkPeriod", 1.0f);
        k.m_fTurboBlinkPeriod = pkSection->GetFloatOrAdd("TurboBlinkPeriod", 1.0f);
        k.m_fTurboFullLevel = pkSection->GetFloatOrAdd("TurboFullLevel", 0.9f);
        // The units flag is set in both branches, so a missing settings file does not change it.
        m_bImperialUnits = CAppDataManager::Get().GetMilesPerHour() == 1;
        k.m_fWrongWayBlinkPeriod = pkSection->GetFloatOrAdd("WrongWayBlinkPeriod", 1.0f);
    } else {
        m_bImperialUnits = CAppDataManager::Get().GetMilesPerHour() == 1;
    }
    // Binding must precede the reset; otherwise every text written by ResetTexts would go to an
    // empty slot and be lost.
    BindElements();
    ResetTexts();
    return true;
}

// Slots are not cleared first, so binding again keeps an element whose name the scene no longer
// has.
void CAppOverlayControllerIndicators::BindElements() {
    const CAnimationElementPairList kAnimations;
    const CTextElementPairList kTexts;
    for (int i = 0; i < GetElementCount(); ++i) {
        CVGOOverlayElement* pkElement = GetElement(i);
        if (!pkElement) continue;
        const char* pcName = pkElement->m_kOverlayEntity.GetText();
        // Text elements are tested first, so an element of both types is bound only as a text.
        if (auto* pkText = dynamic_cast<CVGOOverlayElementAnimableText*>(pkElement)) {
            // An unknown name gives -1 and fails the range check.
            const int32_t iSlot = kTexts.FindValueByName(pcName, -1);
            if (iSlot >= 0 && iSlot < TEXT_ELEMENT_COUNT) m_akTextElements[iSlot] = pkText;
        } else if (auto* pkAnimable = dynamic_cast<CVGOOverlayElementAnimable*>(pkElement)) {
            const int32_t iSlot = kAnimations.FindValueByName(pcName, -1);
            if (iSlot >= 0 && iSlot < ANIMATION_ELEMENT_COUNT) m_akAnimationElements[iSlot] = pkAnimable;
        }
    }
}

// Gear, money, damage and turbo state are not reset here; only the lap and position caches are.
void CAppOverlayControllerIndicators::ResetTexts() {
    SetElementValue(ANIMATION_WRONGWAY, false);
    SetElementValue(ANIMATION_COUNTDOWN, false);
    SetTextElementShown(TEXT_REMARK, false);

    const CGameRunSettings* pkRun = IndicatorRunSettings();
    SetText(TEXT_LASTTIME, FormatTime(0.0f));
    // A target time of 0, or no run settings, shows dashes.
    SetText(TEXT_BESTTIME, FormatTime(pkRun ? pkRun->m_fTargetTime : 0.0f));

    // Both counts are kept because UpdateLap and UpdatePosition cap the shown number at them.
    m_iPositionCount = pkRun ? pkRun->GetPlayerCount() : 0;
    SetText(TEXT_POSITIONCOUNT, VeskString::Format("%d", m_iPositionCount));
    m_iLapCount = pkRun ? pkRun->m_iLapCount : 0;
    SetText(TEXT_LAPCOUNT, VeskString::Format("%d", m_iLapCount));

    SetTextID(TEXT_SPEEDTYPETEXT, m_bImperialUnits ? TEXT_ID_MPH : TEXT_ID_KMH);
    SetTextID(TEXT_BESTTIMELABEL,
              pkRun && pkRun->m_iRunMode == RUN_MODE_TIME_TRIAL ? TEXT_ID_BEST_TIME_TRIAL : TEXT_ID_BEST_TIME);

    // -1 makes the next reading of 0 or more differ from the cache and be written.
    m_iShownLap = -1;
    SetText(TEXT_CURRENTLAP, VeskString("-"));
    m_iShownPosition = -1;
    SetText(TEXT_CURRENTPOSITION, VeskString("-"));
}

// ---- Show operations

void CAppOverlayControllerIndicators::SetElementValue(int iIndex, bool bShown) {
    if (CVGOOverlayElementAnimable* pkElement = GetAnimationElement(iIndex)) pkElement->m_bVisible = bShown;
}

void CAppOverlayControllerIndicators::SetTextElementShown(int iIndex, bool bShown) {
    if (CVGOOverlayElementAnimableText* pkElement = GetTextElement(iIndex)) pkElement->m_bVisible = bShown;
}

void CAppOverlayControllerIndicators::ShowLap(bool bShow) {
    for (int iText : {TEXT_CURRENTLAP, TEXT_LAPCOUNT, TEXT_LAPLABEL, TEXT_LAPSLASH}) SetTextElementShown(iText, bShow);
}

void CAppOverlayControllerIndicators::ShowPosition(bool bShow) {
    for (int iText : {TEXT_POSITIONCOUNT, TEXT_CURRENTPOSITION, TEXT_POSITIONLABEL, TEXT_POSITIONSLASH})
        SetTextElementShown(iText, bShow);
}

void CAppOverlayControllerIndicators::ShowTimes(bool bShow) {
    for (int iText : {TEXT_CURRENTTIME, TEXT_CURRENTTIMELABEL, TEXT_LASTTIME, TEXT_LASTTIMELABEL, TEXT_BESTTIME,
                      TEXT_BESTTIMELABEL})
        SetTextElementShown(iText, bShow);
}

// The jump flag is set even when hiding.
void CAppOverlayControllerIndicators::ShowMoney(bool bShow) {
    SetTextElementShown(TEXT_AMOUNTOFMONEY, bShow);
    SetTextElementShown(TEXT_AMOUNTOFMONEYLABEL, bShow);
    m_bMoneyJump = true;
}

void CAppOverlayControllerIndicators::SetCountDown(bool bShow) { SetElementValue(ANIMATION_COUNTDOWN, bShow); }

void CAppOverlayControllerIndicators::SetCountDownPosition(float fPosition) {
    if (CVGOOverlayElementAnimable* pkElement = GetAnimationElement(ANIMATION_COUNTDOWN))
        pkElement->SetAnimationPosition(fPosition);
}

void CAppOverlayControllerIndicators::ShowDamage(bool bShow) {
    SetElementValue(ANIMATION_DAMAGE, bShow);
    SetTextElementShown(TEXT_DAMAGETEXT, bShow);
}

void CAppOverlayControllerIndicators::ShowTurbo(bool bShow) {
    SetElementValue(ANIMATION_TURBO, bShow);
    SetTextElementShown(TEXT_TURBOTEXT, bShow);
}

// The remark's text is set even when hiding, and its visibility, which ResetTexts turned off, is
// left alone.
void CAppOverlayControllerIndicators::ShowTimeLeft(bool bShow) {
    SetTextElementShown(TEXT_CURRENTTIME, bShow);
    SetTextElementShown(TEXT_CURRENTTIMELABEL, bShow);
    SetTextID(TEXT_REMARK, TEXT_ID_TIME_LEFT);
}

// ---- Texts

void CAppOverlayControllerIndicators::SetText(int iIndex, const VeskString& kText) {
    // A missing element drops the text.
    CVGOOverlayElementAnimableText* pkElement = GetTextElement(iIndex);
    if (!pkElement) return;
    pkElement->m_kTextGenerator.SetText(kText);
    // The element is refreshed after every change of its generator's text.
    pkElement->RefreshText();
}

// The menu framework's generator will keep the number and look the text up itself; until then the
// current language's text is set as it stands.
void CAppOverlayControllerIndicators::SetTextID(int iIndex, int32_t iTextID) {
    // Without a language instance the text is empty.
    const CVeskLanguage* pkLanguage = CVeskLanguage::GetInstance();
    SetText(iIndex, pkLanguage ? pkLanguage->GetText(iTextID) : VeskString());
}

// Example: 7 gives "07", and 125 gives "25".
VeskString CAppOverlayControllerIndicators::FormatTwoDigits(int32_t iNumber) {
    return VeskString::Format("%d%d", iNumber / 10 % 10, iNumber % 10);
}

// Example: 75.5 s gives minutes 1 (75.5 times a sixtieth is 1.258), seconds 75 % 60 = 15 and
// hundredths 7550 % 100 = 50, so "01:15:50". Only an exact 0 shows dashes.
VeskString CAppOverlayControllerIndicators::FormatTime(float fSeconds) {
    if (fSeconds == 0.0f) return VeskString("--:--:--");
    const int32_t iMinutes = static_cast<int32_t>(Truncate(fSeconds * 0.016666668f) % 100);
    const int32_t iSeconds = static_cast<int32_t>(Truncate(fSeconds) % 60);
    const int32_t iHundredths = static_cast<int32_t>(Truncate(fSeconds * 100.0f) % 100);
    return FormatTwoDigits(iMinutes) + ":" + FormatTwoDigits(iSeconds) + ":" + FormatTwoDigits(iHundredths);
}

// ---- Frame

void CAppOverlayControllerIndicators::Update(const CVeskGameFrameInfo& kInfo) {
    CAppOverlayVehicleReadings kCar;
    // Without a reader the readings keep their default values.
    if (m_spReader.IsValid()) m_spReader->Read(GetVehicle(), kInfo, kCar);
    UpdateDamage(kCar);
    UpdateSpeed(kCar);
    UpdateGear(kCar);
    UpdateWrongWay(kCar, kInfo.m_fFrameStep);
    UpdateLap(kCar);
    UpdatePosition(kCar);
    UpdateTurbo(kCar);
    SetText(TEXT_CURRENTTIME, FormatTime(kCar.m_fDisplayTime));
    UpdateMoney(kCar, kInfo.m_fFrameStep);
}

// The animation follows the damage. The text's blink starts once on reaching the danger level and
// stops once on falling below it; the flag stops the blink restarting every frame. Example: at
// level 0.75, damage 0.8 starts it, and 0.7 stops it.
void CAppOverlayControllerIndicators::UpdateDamage(const CAppOverlayVehicleReadings& kCar) {
    if (CVGOOverlayElementAnimable* pkDamage = GetAnimationElement(ANIMATION_DAMAGE))
        pkDamage->SetAnimationPosition(kCar.m_fDamage);
    if (kCar.m_fDamage >= m_kSettings.m_fDamageDangerLevel && !m_bDamageBlinking) {
        m_bDamageBlinking = true;
        Blink(GetTextElement(TEXT_DAMAGETEXT), m_kSettings.m_fDamageBlinkPeriod, -1, true);
    } else if (kCar.m_fDamage < m_kSettings.m_fDamageDangerLevel && m_bDamageBlinking) {
        m_bDamageBlinking = false;
        StopBlinking(GetTextElement(TEXT_DAMAGETEXT));
    }
}

// The unit is read from the data manager each frame, while the label was chosen at the last reset,
// so a change mid-race can mix them. Example: a velocity length of 25 gives 90 km/h, or 56.25 in
// miles, shown as "56".
void CAppOverlayControllerIndicators::UpdateSpeed(const CAppOverlayVehicleReadings& kCar) {
    const float fUnit = CAppDataManager::Get().GetMilesPerHour() == 1 ? MILES_PER_KILOMETRE : 1.0f;
    const float fSpeed = fUnit * kCar.m_kLinearVelocity.Length() * 3.6f;
    float fMaximum = fUnit * kCar.m_fTopSpeed;
    // A zero top speed is replaced by 0.001 so the division below stays finite.
    if (fMaximum == 0.0f) fMaximum = 0.001f;
    if (CVGOOverlayElementAnimable* pkSpeed = GetAnimationElement(ANIMATION_SPEED))
        pkSpeed->SetAnimationPosition(fSpeed / fMaximum);
    SetText(TEXT_SPEEDTEXT, VeskString::Format("%d", TruncateToInt(fSpeed)));
}

// The first reading is written because the cache starts at -1. Example: gear 3 shows "2".
void CAppOverlayControllerIndicators::UpdateGear(const CAppOverlayVehicleReadings& kCar) {
    if (kCar.m_iGear == m_iShownGear) return;
    m_iShownGear = kCar.m_iGear;
    if (kCar.m_iGear == 0)
        SetText(TEXT_CURRENTGEAR, VeskString("r"));
    else if (kCar.m_iGear == 1)
        SetText(TEXT_CURRENTGEAR, VeskString("n"));
    else
        SetText(TEXT_CURRENTGEAR, VeskString::Format("%d", kCar.m_iGear - 1));
}

// Time builds up only while driving the wrong way and resets at once otherwise. Example: with a
// frame step of 0.1, the sum after two frames is 0.2, which does not exceed the delay, so the sign
// appears on the third frame at 0.3.
void CAppOverlayControllerIndicators::UpdateWrongWay(const CAppOverlayVehicleReadings& kCar, float fFrameStep) {
    CVGOOverlayElementAnimable* pkSign = GetAnimationElement(ANIMATION_WRONGWAY);
    if (kCar.m_bWrongWay) {
        m_fWrongWayTime += fFrameStep;
    } else {
        m_fWrongWayTime = 0.0f;
        if (m_bWrongWayShown) {
            m_bWrongWayShown = false;
            SetElementValue(ANIMATION_WRONGWAY, false);
            StopBlinking(pkSign);
        }
    }
    if (m_fWrongWayTime > WRONG_WAY_DELAY && !m_bWrongWayShown) {
        m_bWrongWayShown = true;
        SetElementValue(ANIMATION_WRONGWAY, true);
        Blink(pkSign, m_kSettings.m_fWrongWayBlinkPeriod, -1, true);
    }
}

// The shown lap is the completed count plus one, capped at the lap count. Example: of 3 laps, 3
// completed shows 3. A lap count of 0 caps it at 0, which shows "-". Every change blinks the lap
// with a count of 2.
void CAppOverlayControllerIndicators::UpdateLap(const CAppOverlayVehicleReadings& kCar) {
    const int32_t iLap = kCar.m_iLapsCompleted;
    if (iLap == m_iShownLap) return;
    m_iShownLap = iLap;
    const int64_t iShown = std::min<int64_t>(static_cast<int64_t>(iLap) + 1, m_iLapCount);
    SetText(TEXT_CURRENTLAP, iShown <= 0 ? VeskString("-") : VeskString::Format("%lld", static_cast<long long>(iShown)));
    Blink(GetTextElement(TEXT_CURRENTLAP), m_kSettings.m_fLapBlinkPeriod, 2, true);
    // The last-time text shows the car's best lap time, and only from lap 1 on.
    if (iLap >= 1 && kCar.m_bHasBestLap) SetText(TEXT_LASTTIME, FormatTime(kCar.m_fBestLapTime));
}

// Positions arrive zero-based and are shown plus one, capped at the player count. Only position 0
// glows.
void CAppOverlayControllerIndicators::UpdatePosition(const CAppOverlayVehicleReadings& kCar) {
    const int32_t iPosition = kCar.m_iPosition;
    if (iPosition == m_iShownPosition) return;
    m_iShownPosition = iPosition;
    const int64_t iShown = std::min<int64_t>(static_cast<int64_t>(iPosition) + 1, m_iPositionCount);
    SetText(TEXT_CURRENTPOSITION,
            iShown <= 0 ? VeskString("-") : VeskString::Format("%lld", static_cast<long long>(iShown)));
    CVGOOverlayElementAnimableText* pkText = GetTextElement(TEXT_CURRENTPOSITION);
    if (!pkText) return;
    if (iPosition == 0) {
        // An already running glow keeps going without a restart.
        if (pkText->m_bAutoAnimate) return;
        pkText->m_bAutoAnimate = true;
        pkText->m_fAutoAnimatePeriod = m_kSettings.m_fPositionGlowPeriod;
        pkText->m_iRepeatCount = -1;
        pkText->m_bRestart = true;
    } else if (pkText->m_bAutoAnimate) {
        pkText->m_bAutoAnimate = false;
        // Rests at the glow's start rather than wherever the last frame left it.
        pkText->SetAnimationPosition(0.0f);
    }
}

// Only a rise in charge against the previous frame blinks the text; a steady or falling charge
// does not.
void CAppOverlayControllerIndicators::UpdateTurbo(const CAppOverlayVehicleReadings& kCar) {
    if (kCar.m_fTurboCharge > m_fLastTurbo) Blink(GetTextElement(TEXT_TURBOTEXT), m_kSettings.m_fTurboBlinkPeriod, 2, true);
    m_fLastTurbo = kCar.m_fTurboCharge;
    if (CVGOOverlayElementAnimable* pkTurbo = GetAnimationElement(ANIMATION_TURBO))
        pkTurbo->SetAnimationPosition(kCar.m_fTurboCharge);
}

// A jump shows the money at once. Otherwise the counter moves toward the car's money by the
// truncated velocity times the frame step. Example: velocity 1000 and step 0.016 move 16 per
// frame, so a gap of 40 goes 16, 16, 8. A product below 1 truncates to 0 and freezes the counter.
void CAppOverlayControllerIndicators::UpdateMoney(const CAppOverlayVehicleReadings& kCar, float fFrameStep) {
    const int32_t iBefore = m_iShownMoney;
    if (m_bMoneyJump) {
        m_iShownMoney = kCar.m_iMoney;
        m_bMoneyJump = false;
    } else if (m_iShownMoney != kCar.m_iMoney) {
        const int64_t iStep = Truncate(m_kSettings.m_fMoneyVelocity * fFrameStep);
        if (iStep > 0) {
            // The gap is taken in 64 bits so opposite-signed extremes cannot overflow.
            const int64_t iGap = static_cast<int64_t>(kCar.m_iMoney) - m_iShownMoney;
            const int64_t iMove = std::min<int64_t>(iStep, std::llabs(iGap));
            m_iShownMoney = static_cast<int32_t>(m_iShownMoney + (iGap > 0 ? iMove : -iMove));
        }
    }
    // The text is written only when the shown amount moved.
    if (m_iShownMoney != iBefore) SetText(TEXT_AMOUNTOFMONEY, VeskString::Format("$ %d", m_iShownMoney));
}
