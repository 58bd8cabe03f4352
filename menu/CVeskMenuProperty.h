#pragma once
// A named setting of a menu control that the designer writes into the node's "Properties" section
// and the game changes at run time. It keeps three copies of its value: the previous one (kept
// until a change has finished, so the control can name its transition), the current one and the
// target last asked for. An animated property turns a change into two queued references on its
// control's animation manager: the value reference, which takes the value when it starts and fires
// the changed events when it ends, then the control's state reference.
#include <cstdlib>

#include "Libraries/SgSDK/core/SgColorA.h"
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPoint2.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/vesksupport2/VeskIniEntry.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "menu/CVeskMenuEvent.h"
#include "menu/animation/CVeskMenuAnimationControlRef.h"
#include "menu/animation/CVeskMenuAnimationManager.h"
#include "menu/animation/CVeskMenuAnimationRef.h"
#include "shell/CVeskSgFont.h"

class CVeskMenuControl;
class CVeskMenuControlLabel;

class CVeskMenuPropertyBase : public CVeskMenuObject {
public:
    CVeskMenuPropertyBase(const VeskString& kName, bool bAnimated) : m_kName(kName), m_bAnimated(bAnimated) {}
    ~CVeskMenuPropertyBase() override;

    // Reads an entry of the "Properties" section into all three copies; fires and queues nothing.
    virtual void ParseValue(const VeskString& kEntry) = 0;
    virtual void FireChanged();
    virtual void FireChanging();

    // Moves the property to the control's property list, keeping the order of the old owner's.
    void SetOwner(CVeskMenuControl* pkControl);
    CVeskMenuControl* GetOwner() const { return m_pkOwner; }
    const VeskString& GetName() const { return m_kName; }
    bool IsAnimated() const { return m_bAnimated; }
    bool IsChangeRunning() const { return m_bChangeRunning; }
    void SetChangeRunning(bool bRunning) { m_bChangeRunning = bRunning; }
    CVeskMenuEventList& GetChangedEvents() { return m_kChanged; }
    CVeskMenuEventList& GetChangingEvents() { return m_kChanging; }

protected:
    // Sets previous := current once the changed events have run.
    virtual void TakeCurrentAsPrevious() = 0;
    // True without an owner: there is no queue to run a change through.
    bool InImmediateMode() const;

public:
    // The owner's animation manager, or null without an owner or once it left its level.
    CVeskMenuAnimationManager* GetOwnerManager() const;
    // The owner's transition animation, or null.
    CVeskMenuAnimation* FindOwnerTransition() const;

private:
    CVeskMenuControl* m_pkOwner = nullptr;
    VeskString m_kName;
    bool m_bAnimated;
    bool m_bChangeRunning = false;
    CVeskMenuEventList m_kChanged;
    CVeskMenuEventList m_kChanging;
};

// How each value type is read from its INI text and compared in Set.
template <class T>
struct CVeskMenuPropertyTraits {
    static bool Equal(const T& a, const T& b) { return a == b; }
};

template <>
struct CVeskMenuPropertyTraits<bool> {
    static bool Parse(CVeskMenuPropertyBase*, const VeskString& kText) { return kText.ToBool(); }
    static bool Equal(bool a, bool b) { return a == b; }
};
template <>
struct CVeskMenuPropertyTraits<int32_t> {
    static int32_t Parse(CVeskMenuPropertyBase*, const VeskString& kText) { return std::atoi(kText.GetText()); }
    static bool Equal(int32_t a, int32_t b) { return a == b; }
};
template <>
struct CVeskMenuPropertyTraits<char> {
    static char Parse(CVeskMenuPropertyBase*, const VeskString& kText) { return kText.GetText()[0]; }
    static bool Equal(char a, char b) { return a == b; }
};
template <>
struct CVeskMenuPropertyTraits<float> {
    // Hundredths: "150" is 1.5, and "1.5" reads as 1, so 0.01.
    static float Parse(CVeskMenuPropertyBase*, const VeskString& kText) {
        return static_cast<float>(std::atoi(kText.GetText())) * 0.01f;
    }
    static bool Equal(float a, float b) { return a == b; }
};
template <>
struct CVeskMenuPropertyTraits<SgPoint2> {
    static SgPoint2 Parse(CVeskMenuPropertyBase*, const VeskString& kText);
    static bool Equal(const SgPoint2& a, const SgPoint2& b) { return a == b; }
};
template <>
struct CVeskMenuPropertyTraits<SgColorA> {
    static SgColorA Parse(CVeskMenuPropertyBase*, const VeskString& kText);
    static bool Equal(const SgColorA& a, const SgColorA& b) { return a == b; }
};
template <>
struct CVeskMenuPropertyTraits<VeskString> {
    static VeskString Parse(CVeskMenuPropertyBase*, const VeskString& kText) { return kText; }
    static bool Equal(const VeskString& a, const VeskString& b) { return a == b; }
};
template <>
struct CVeskMenuPropertyTraits<CVeskRCPtr<CVeskSgFont>> {
    // Only fonts already loaded by the application; a property never loads one.
    static CVeskRCPtr<CVeskSgFont> Parse(CVeskMenuPropertyBase*, const VeskString& kText);
    static bool Equal(const CVeskRCPtr<CVeskSgFont>& a, const CVeskRCPtr<CVeskSgFont>& b) { return a.Get() == b.Get(); }
};
template <>
struct CVeskMenuPropertyTraits<SgPointer<SgNode>> {
    // An object of that name below the owner's scene node, kept only when it is a node.
    static SgPointer<SgNode> Parse(CVeskMenuPropertyBase* pkProperty, const VeskString& kText);
    static bool Equal(const SgPointer<SgNode>& a, const SgPointer<SgNode>& b) { return a.Get() == b.Get(); }
};

class CVeskMenuControlField;
template <>
struct CVeskMenuPropertyTraits<CVeskMenuControlField*> {
    // The field of the owner's window of that name, in any case; it receives its control when
    // that is created, so the link may name a control built later.
    static CVeskMenuControlField* Parse(CVeskMenuPropertyBase* pkProperty, const VeskString& kText);
    static bool Equal(const CVeskMenuControlField* a, const CVeskMenuControlField* b) { return a == b; }
};

template <class T>
class CVeskMenuProperty;

// Takes the value into the property when it starts and fires its changed events when it ends.
template <class T>
class CVeskMenuAnimationPropertyRef : public CVeskMenuAnimationRef {
public:
    CVeskMenuAnimationPropertyRef(CVeskMenuProperty<T>* pkProperty, const T& kValue)
        : CVeskMenuAnimationRef(false, false, true), m_pkProperty(pkProperty), m_kValue(kValue) {}
    // For kinds that also queue the value's holds, which loop and give way.
    CVeskMenuAnimationPropertyRef(CVeskMenuProperty<T>* pkProperty, const T& kValue, bool bLoop, bool bInterruptible,
                                  bool bHurry)
        : CVeskMenuAnimationRef(bLoop, bInterruptible, bHurry), m_pkProperty(pkProperty), m_kValue(kValue) {}

    void OnStart() override {
        if (!m_pkProperty || CVeskMenuPropertyTraits<T>::Equal(m_kValue, m_pkProperty->Get(1))) return;
        m_pkProperty->FireChanging();
        m_pkProperty->ShiftValue(m_kValue);
        m_pkProperty->SetChangeRunning(true);
    }
    void OnFinish() override {
        if (!m_pkProperty) return;
        m_pkProperty->SetChangeRunning(false);
        m_pkProperty->FireChanged();
    }
    CVeskMenuAnimation* GetAnimation() override {
        return m_pkProperty ? m_pkProperty->FindOwnerTransition() : nullptr;
    }
    const T& GetValue() const { return m_kValue; }
    CVeskMenuProperty<T>* GetProperty() const { return m_pkProperty; }

private:
    CVeskMenuProperty<T>* m_pkProperty;
    T m_kValue;
};

template <class T>
class CVeskMenuProperty : public CVeskMenuPropertyBase {
public:
    using Traits = CVeskMenuPropertyTraits<T>;

    CVeskMenuProperty(const VeskString& kName, const T& kInitial, bool bAnimated)
        : CVeskMenuPropertyBase(kName, bAnimated), m_akValues{kInitial, kInitial, kInitial} {}

    void ParseValue(const VeskString& kEntry) override {
        const T kValue = Traits::Parse(this, VeskIniEntryValue(kEntry));
        ApplyValue(kValue);
        for (T& kCopy : m_akValues) kCopy = kValue;
    }
    // The kinds' side effects of a new value; false refuses it.
    virtual bool ApplyValue(const T&) { return true; }
    virtual void QueueStateAnimation(const T&) {
        if (CVeskMenuAnimationManager* pkManager = GetOwnerManager())
            pkManager->QueueRef(new CVeskMenuAnimationControlRef(GetOwner(), true, true, false));
    }
    virtual void QueueValueAnimation(const T& kValue) {
        if (CVeskMenuAnimationManager* pkManager = GetOwnerManager())
            pkManager->QueueRef(new CVeskMenuAnimationPropertyRef<T>(this, kValue));
    }

    void Set(const T& kValue) {
        if (Traits::Equal(kValue, m_akValues[2])) return;
        if (IsAnimated() && !InImmediateMode()) {
            QueueValueAnimation(kValue);
            QueueStateAnimation(kValue);
        } else {
            if (ApplyValue(kValue)) m_akValues[1] = kValue;
            m_akValues[0] = m_akValues[1];
            QueueStateAnimation(kValue);
        }
        m_akValues[2] = kValue;
    }
    bool ShiftValue(const T& kValue) {
        const bool bTaken = ApplyValue(kValue);
        if (bTaken) {
            m_akValues[0] = m_akValues[1];
            m_akValues[1] = kValue;
        }
        return bTaken;
    }
    // 0 previous, 1 current, 2 target; any other index reads the current value.
    const T& Get(int iCopy = 1) const { return m_akValues[iCopy >= 0 && iCopy < 3 ? iCopy : 1]; }

protected:
    void TakeCurrentAsPrevious() override { m_akValues[0] = m_akValues[1]; }

private:
    T m_akValues[3];
};

class CVeskMenuPropertyInt : public CVeskMenuProperty<int32_t> {
public:
    using CVeskMenuProperty<int32_t>::CVeskMenuProperty;
};
class CVeskMenuPropertyChar : public CVeskMenuProperty<char> {
public:
    using CVeskMenuProperty<char>::CVeskMenuProperty;
};
class CVeskMenuPropertyFloat : public CVeskMenuProperty<float> {
public:
    using CVeskMenuProperty<float>::CVeskMenuProperty;
};
class CVeskMenuPropertySgPoint2 : public CVeskMenuProperty<SgPoint2> {
public:
    using CVeskMenuProperty<SgPoint2>::CVeskMenuProperty;
};
class CVeskMenuPropertySgColorA : public CVeskMenuProperty<SgColorA> {
public:
    using CVeskMenuProperty<SgColorA>::CVeskMenuProperty;
};
class CVeskMenuPropertyString : public CVeskMenuProperty<VeskString> {
public:
    using CVeskMenuProperty<VeskString>::CVeskMenuProperty;
};
class CVeskMenuPropertyFont : public CVeskMenuProperty<CVeskRCPtr<CVeskSgFont>> {
public:
    using CVeskMenuProperty<CVeskRCPtr<CVeskSgFont>>::CVeskMenuProperty;
};
class CVeskMenuPropertyNode : public CVeskMenuProperty<SgPointer<SgNode>> {
public:
    using CVeskMenuProperty<SgPointer<SgNode>>::CVeskMenuProperty;
};

// A boolean with four more lists: changed to true or false, changing from false or true.
class CVeskMenuPropertyBool : public CVeskMenuProperty<bool> {
public:
    using CVeskMenuProperty<bool>::CVeskMenuProperty;
    ~CVeskMenuPropertyBool() override;

    void FireChanged() override;
    void FireChanging() override;

    CVeskMenuEventList& GetChangedToTrueEvents() { return m_kChangedToTrue; }
    CVeskMenuEventList& GetChangedToFalseEvents() { return m_kChangedToFalse; }
    CVeskMenuEventList& GetChangingFromFalseEvents() { return m_kChangingFromFalse; }
    CVeskMenuEventList& GetChangingFromTrueEvents() { return m_kChangingFromTrue; }

private:
    CVeskMenuEventList m_kChangedToTrue;
    CVeskMenuEventList m_kChangedToFalse;
    CVeskMenuEventList m_kChangingFromFalse;
    CVeskMenuEventList m_kChangingFromTrue;
};

// A link to a control of the owner's window, through the window's field of that name.
class CVeskMenuPropertyControl : public CVeskMenuProperty<CVeskMenuControlField*> {
public:
    using CVeskMenuProperty<CVeskMenuControlField*>::CVeskMenuProperty;
    // The control of the field in that copy; null without a field or before its control exists.
    CVeskMenuControl* GetLinkedControl(int iCopy = 1) const;
    // The same control when it is a label, else null.
    CVeskMenuControlLabel* GetLinkedLabel(int iCopy = 1) const;
};
// Focus links and "FirstControl".
class CVeskMenuPropertyControlInteractive : public CVeskMenuPropertyControl {
public:
    using CVeskMenuPropertyControl::CVeskMenuPropertyControl;
};
// Links to labels.
class CVeskMenuPropertyControlLabel : public CVeskMenuPropertyControl {
public:
    using CVeskMenuPropertyControl::CVeskMenuPropertyControl;
};
