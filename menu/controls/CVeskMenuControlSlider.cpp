/*
 * Drives the slider. Construction gives its five properties an owner and queues the state
 * animation for position 0. Update runs the control's animations, then the node, then the thumb
 * scroll, and finally poses the state thumb. Key input and pointer input change "Position" through
 * its property.
 */
#include "menu/controls/CVeskMenuControlSlider.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "menu/text/CVeskMenuPointerText.h"

constinit const SgRuntimeType CVeskMenuControlSlider::ms_RTTI("CVeskMenuControlSlider", &CVeskMenuControlInteractive::ms_RTTI);

CVeskMenuAnimationSliderRef::~CVeskMenuAnimationSliderRef() = default;
CVeskMenuPropertySliderThumb::~CVeskMenuPropertySliderThumb() = default;
CVeskMenuPropertySliderPosition::~CVeskMenuPropertySliderPosition() = default;
CVeskMenuControlSliderType::~CVeskMenuControlSliderType() = default;

CVeskMenuControlSlider::CVeskMenuControlSlider(const VeskString& kName, CVeskGameObjectType* pkType)
    : CVeskMenuControlInteractive(kName, pkType),
      CVeskMenuFrameScroll(HOLD_AS_VALUE),
      m_spCount(new CVeskMenuPropertyInt("Count", 1, false)),
      m_spPosition(new CVeskMenuPropertySliderPosition("Position", 0, true)),
      m_spScrollTime(new CVeskMenuPropertyFloat("ScrollTime", 0.1f, false)),
      m_spStateThumb(new CVeskMenuPropertyNode("StateThumb", SgPointer<SgNode>(), false)),
      m_spThumb(new CVeskMenuPropertySliderThumb("Thumb", SgPointer<SgNode>(), false)) {
    Own();
}

void CVeskMenuControlSlider::Own() {
    m_spCount->SetOwner(this);
    m_spPosition->SetOwner(this);
    m_spScrollTime->SetOwner(this);
    m_spStateThumb->SetOwner(this);
    m_spThumb->SetOwner(this);
    m_spPosition->QueueStateAnimation(0);
}

// Drops any thumb animations still queued while the slider's members are alive; the scroll base's
// destructor clears them again.
CVeskMenuControlSlider::~CVeskMenuControlSlider() { ClearScroll(); }

void CVeskMenuControlSlider::Update(const CVeskGameFrameInfo& kInfo) {
    CVeskMenuAnimationManager* pkManager = GetAnimationManager();
    if (pkManager) pkManager->Update(kInfo);
    CVeskMenuNode::Update(kInfo);
    UpdateScroll(kInfo);
    // The manager may have gone with the control's relations during the update.
    pkManager = GetAnimationManager();
    if (SgNode* pkStateThumb = m_spStateThumb->Get(2).Get(); pkStateThumb && pkManager)
        pkStateThumb->Update(pkManager->GetTime(), true);
}

void CVeskMenuControlSlider::DetachRelations() {
    ClearScroll();
    CVeskMenuControlInteractive::DetachRelations();
}

bool CVeskMenuControlSlider::OnActionPressed(int iAction, bool bFlag) {
    // 64 bits: positions come from the designer's text and the game's progress.
    const int64_t iCount = m_spCount->Get(2);
    const int64_t p = m_spPosition->Get(2);
    int64_t iNew = p;
    switch (iAction) {
    // With Count 5, Left from 4 gives 3, and Left from 0 stays at 0.
    case MENU_ACTION_LEFT: iNew = p - 1 < 0 ? 0 : p - 1; break;
    // A position above the range, which SetValue allows, is pulled down: with Count 5, Right from
    // 5 gives 4. With Count 0 this yields -1, and the check below keeps it from being set.
    case MENU_ACTION_RIGHT: iNew = p + 1 > iCount - 1 ? iCount - 1 : p + 1; break;
    // Up and Down return after moving the focus, so they never reach the base handler.
    case MENU_ACTION_UP: MoveWindowFocus(LINK_UP); return true;
    case MENU_ACTION_DOWN: MoveWindowFocus(LINK_DOWN); return true;
    default: return CVeskMenuControl::OnActionPressed(iAction, bFlag);
    }
    // A slider without positions has none to move to.
    if (iCount > 0 && iNew != p) m_spPosition->Set(static_cast<int32_t>(iNew));
    return true;
}

bool CVeskMenuControlSlider::OnPointerPressed() {
    int32_t iPosition = 0;
    // Set only when the pointer text gives a value that differs from the current target.
    if (CVeskMenuPointerText::ReadInt(this, "Position", iPosition) && iPosition != m_spPosition->Get(2))
        m_spPosition->Set(iPosition);
    SetFocus(true);
    return false;
}

void CVeskMenuControlSlider::ReadSettings(const CVeskIniFile* pkIni) {
    // Nothing is read when there is no INI file or no "Properties" section.
    if (CVeskIniSection* pkSection = pkIni ? pkIni->FindSection("Properties") : nullptr) SetupFromProperties(pkSection);
}
