#pragma once
// "ControlSlider": chooses one of "Count" positions with MenuLeft and MenuRight, without wrapping.
// A "Thumb" node shows the position, one frame a position, moved by a thumb manager of the
// slider's own (CVeskMenuFrameScroll); a "StateThumb" node can follow the slider's state
// animations frame by frame. The menu's loading window and the race's loading screen use it as
// their progress indicator.
#include <cstdint>

#include "menu/controls/CVeskMenuControlInteractive.h"
#include "menu/controls/CVeskMenuFrameScroll.h"

// The movement and the hold of "Position". Both are ordinary value references, so the changed
// events of "Position" fire once more when a hold ends or is dropped for the next change.
class CVeskMenuAnimationSliderRef : public CVeskMenuAnimationScrollRef<int32_t> {
public:
    using CVeskMenuAnimationScrollRef<int32_t>::CVeskMenuAnimationScrollRef;
    ~CVeskMenuAnimationSliderRef() override;
};

// "Thumb": its node becomes the thumb manager's scene node.
class CVeskMenuPropertySliderThumb : public CVeskMenuPropertyScrollNode {
public:
    using CVeskMenuPropertyScrollNode::CVeskMenuPropertyScrollNode;
    ~CVeskMenuPropertySliderThumb() override;
};

// "Position": changes queue on the thumb manager.
class CVeskMenuPropertySliderPosition
    : public CVeskMenuPropertyScrollValue<int32_t, CVeskMenuAnimationSliderRef, CVeskMenuPropertyInt> {
public:
    using CVeskMenuPropertyScrollValue<int32_t, CVeskMenuAnimationSliderRef, CVeskMenuPropertyInt>::CVeskMenuPropertyScrollValue;
    ~CVeskMenuPropertySliderPosition() override;
};

class CVeskMenuControlSlider : public CVeskMenuControlInteractive, public CVeskMenuFrameScroll {
public:
    static const SgRuntimeType ms_RTTI;
    static constexpr const char* TYPE_NAME = "ControlSlider";

    // Owns "Count", "Position", "ScrollTime", "StateThumb" and "Thumb" after the interactive
    // properties, and holds position 0.
    CVeskMenuControlSlider(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CVeskMenuControlSlider() override;

    const SgRuntimeType* GetRuntimeType() const override { return &ms_RTTI; }
    // The control's own manager, the game object's update, the thumb manager; then the state
    // thumb at the time the own manager posed the slider's node at.
    void Update(const CVeskGameFrameInfo& kInfo) override;
    void DetachRelations() override;
    // MenuLeft and MenuRight move one position within 0 to "Count" - 1; MenuUp and MenuDown move
    // the focus; the rest goes to the window.
    bool OnActionPressed(int iAction, bool bFlag) override;
    // The position of [Mouse] "Position" in the level's pointer text, unchecked; then the focus.
    bool OnPointerPressed() override;
    // The node's "Properties" section.
    void ReadSettings(const CVeskIniFile* pkIni) override;

    float GetScrollTime() const override { return m_spScrollTime->Get(2); }

    // The loading screens' view: "Count" and the "Position" target; SetValue sets "Position"
    // unclamped, so a full bar puts the thumb on frame "Count".
    int GetMaximum() const { return m_spCount->Get(2); }
    int GetValue() const { return m_spPosition->Get(2); }
    void SetValue(int iValue) { m_spPosition->Set(iValue); }

    CVeskMenuPropertyInt* GetCountProperty() const { return m_spCount.Get(); }
    CVeskMenuPropertySliderPosition* GetPositionProperty() const { return m_spPosition.Get(); }
    CVeskMenuPropertyFloat* GetScrollTimeProperty() const { return m_spScrollTime.Get(); }
    CVeskMenuPropertyNode* GetStateThumbProperty() const { return m_spStateThumb.Get(); }
    CVeskMenuPropertySliderThumb* GetThumbProperty() const { return m_spThumb.Get(); }

private:
    void Own();

    CVeskRCPtr<CVeskMenuPropertyInt> m_spCount;
    CVeskRCPtr<CVeskMenuPropertySliderPosition> m_spPosition;
    CVeskRCPtr<CVeskMenuPropertyFloat> m_spScrollTime;
    CVeskRCPtr<CVeskMenuPropertyNode> m_spStateThumb;
    CVeskRCPtr<CVeskMenuPropertySliderThumb> m_spThumb;
};

class CVeskMenuControlSliderType : public CVeskMenuControlInteractiveType {
public:
    CVeskMenuControlSliderType() : CVeskMenuControlInteractiveType(CVeskMenuControlSlider::TYPE_NAME) {}
    ~CVeskMenuControlSliderType() override;
    CVeskMenuControl* CreateControl(const VeskString& kName) override { return new CVeskMenuControlSlider(kName, this); }
};
