#pragma once
// Scrolling a separate scene node through a frame range, one item position per step, with a second
// animation manager that the control keeps besides its own. The simple carousel (its "Carousel"
// node), the slider (its "Thumb") and the edit control (its character carousel) all work so; they
// differ only in the parameters below.
//
// Every value change of the scrolled property queues two references on the scroll manager: the
// scroll from the old target to the new value (not looping, not interruptible, may hurry), then a
// hold on the new value (from = to, looping, interruptible), which keeps the node at the item's
// frame until the next change drops it.
//
// How a control uses it:
//   class CMyControl : public CVeskMenuControlInteractive, public CVeskMenuFrameScroll
//   1. Construct the mixin with the kind's hold rule: HOLD_SILENT when a hold neither takes a value
//      nor fires events (the carousels), HOLD_AS_VALUE when it is an ordinary value reference whose
//      end or drop fires the changed events once more (the slider).
//   2. Override GetScrollTime, and where the kind needs them GetScrollFramesPerItem (default 1),
//      GetScrollWrapCount (default 0: no wrap; the item count while the ends wrap) and
//      GetScrollPosition (default: the value is the position; the edit maps a character to its
//      place in "Items"). Read them from the target values of the control's properties.
//   3. Make the node property a CVeskMenuPropertyScrollNode (it sets the scroll manager's scene
//      node), and the value property a CVeskMenuPropertyScrollValue<T, Ref, Base> whose Ref
//      derives from CVeskMenuAnimationScrollRef<T> (the kind's own reference name).
//   4. After SetOwner in the constructor, queue the starting hold with the value property's
//      QueueStateAnimation (value).
//   5. In Update call UpdateScroll where the kind's order puts it; in DetachRelations call
//      ClearScroll before passing on, since queued references point into the properties.
// The properties find the mixin through their owner, so a property without an owner, or whose
// owner is not a scrolling kind, queues nothing.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "menu/CVeskMenuProperty.h"
#include "menu/animation/CVeskMenuAnimation.h"
#include "menu/animation/CVeskMenuAnimationManager.h"
#include "menu/controls/CVeskMenuControl.h"

struct CVeskGameFrameInfo;

class CVeskMenuFrameScroll {
public:
    enum HoldRule { HOLD_SILENT, HOLD_AS_VALUE };

    explicit CVeskMenuFrameScroll(HoldRule eHoldRule);
    virtual ~CVeskMenuFrameScroll();
    CVeskMenuFrameScroll(const CVeskMenuFrameScroll&) = delete;
    CVeskMenuFrameScroll& operator=(const CVeskMenuFrameScroll&) = delete;

    // Seconds for one scroll, however many items it crosses; 0 or less plays 30 frames a second.
    virtual float GetScrollTime() const = 0;
    virtual int32_t GetScrollFramesPerItem() const { return 1; }
    // The item count while scrolls between the last item and item 0 go over the frame past the
    // last item (which must show item 0 again); 0 when the ends do not wrap.
    virtual int32_t GetScrollWrapCount() const { return 0; }
    // The item position of a value of the scrolled property.
    virtual int32_t GetScrollPosition(int32_t iValue) const { return iValue; }

    // The unnamed animation of a scroll between two values: frame F x from to frame F x to, except
    // that a wrapping scroll from item 0 to the last item starts at item n, and one from the last
    // item to item 0 ends there. A hold (equal values) stays on its item's frame. Frames beyond
    // the 32-bit range are held at its ends.
    CVeskMenuAnimation* MakeScrollAnimation(int32_t iFromValue, int32_t iToValue) const;

    HoldRule GetHoldRule() const { return m_eHoldRule; }
    CVeskMenuAnimationManager* GetScrollManager() const { return m_spScrollManager.Get(); }
    void SetScrollNode(SgAVObject* pkNode);
    // Plays the scroll queue for a frame; returns the time the node was posed at (0 when not).
    float UpdateScroll(const CVeskGameFrameInfo& kInfo);
    // Deletes every queued and running reference without their OnFinish.
    void ClearScroll();

private:
    CVeskRCPtr<CVeskMenuAnimationManager> m_spScrollManager;
    HoldRule m_eHoldRule;
};

// A scroll or a hold of the scrolled property. Its OnStart and OnFinish are those of the value
// reference, except that under HOLD_SILENT a hold does nothing at either.
template <class T>
class CVeskMenuAnimationScrollRef : public CVeskMenuAnimationPropertyRef<T> {
public:
    using ValueType = T;
    using Base = CVeskMenuAnimationPropertyRef<T>;

    // The scroll is not owned: it owns the manager the reference is queued in.
    CVeskMenuAnimationScrollRef(CVeskMenuProperty<T>* pkProperty, const T& kValue, const T& kFrom, const T& kTo,
                                CVeskMenuFrameScroll* pkScroll, bool bLoop, bool bInterruptible, bool bHurry)
        : Base(pkProperty, kValue, bLoop, bInterruptible, bHurry), m_kFrom(kFrom), m_kTo(kTo), m_pkScroll(pkScroll) {}
    ~CVeskMenuAnimationScrollRef() override = default;

    void OnStart() override {
        if (!IsSilentHold()) Base::OnStart();
    }
    void OnFinish() override {
        if (!IsSilentHold()) Base::OnFinish();
    }
    // A new animation each time; the one made before is let go.
    CVeskMenuAnimation* GetAnimation() override {
        m_spAnimation = m_pkScroll ? m_pkScroll->MakeScrollAnimation(static_cast<int32_t>(m_kFrom),
                                                                     static_cast<int32_t>(m_kTo))
                                   : nullptr;
        return m_spAnimation.Get();
    }

    // A kind that compares its values otherwise overrides this.
    virtual bool IsHold() const { return CVeskMenuPropertyTraits<T>::Equal(m_kFrom, m_kTo); }
    const T& GetFrom() const { return m_kFrom; }
    const T& GetTo() const { return m_kTo; }
    CVeskMenuFrameScroll* GetScroll() const { return m_pkScroll; }

private:
    bool IsSilentHold() const {
        return IsHold() && (!m_pkScroll || m_pkScroll->GetHoldRule() == CVeskMenuFrameScroll::HOLD_SILENT);
    }

    T m_kFrom;
    T m_kTo;
    CVeskRCPtr<CVeskMenuAnimation> m_spAnimation;
    CVeskMenuFrameScroll* m_pkScroll;
};

// The scrolled property: its value changes and holds go to the owner's scroll manager, not to the
// control's own. Base is the property class the kind names (CVeskMenuPropertyInt for an int).
template <class T, class RefT, class BaseT = CVeskMenuProperty<T>>
class CVeskMenuPropertyScrollValue : public BaseT {
public:
    using BaseT::BaseT;

    void QueueValueAnimation(const T& kValue) override {
        if (CVeskMenuFrameScroll* pkScroll = GetScroll())
            pkScroll->GetScrollManager()->QueueRef(new RefT(this, kValue, this->Get(2), kValue, pkScroll, false, false, true));
    }
    void QueueStateAnimation(const T& kValue) override {
        if (CVeskMenuFrameScroll* pkScroll = GetScroll())
            pkScroll->GetScrollManager()->QueueRef(new RefT(this, kValue, kValue, kValue, pkScroll, true, true, false));
    }

private:
    CVeskMenuFrameScroll* GetScroll() const {
        auto* pkScroll = dynamic_cast<CVeskMenuFrameScroll*>(this->GetOwner());
        return pkScroll && pkScroll->GetScrollManager() ? pkScroll : nullptr;
    }
};

// The scrolled node: a new node becomes the scene node of the owner's scroll manager.
class CVeskMenuPropertyScrollNode : public CVeskMenuPropertyNode {
public:
    using CVeskMenuPropertyNode::CVeskMenuPropertyNode;
    ~CVeskMenuPropertyScrollNode() override;
    bool ApplyValue(const SgPointer<SgNode>& spNode) override;
};
