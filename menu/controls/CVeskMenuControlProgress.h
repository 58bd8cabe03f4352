#pragma once
// "ControlProgress" and "ControlProgressItem": a progress bar made of separate segments. The bar
// holds "Progress"; each segment has an "Index" and links to its bar through "ProgressControl".
// When a progress value takes effect, every segment whose index lies below it is selected and the
// others unselected; each segment shows that through its own state animations.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskArray.h"
#include "menu/controls/CVeskMenuControl.h"
#include "menu/controls/CVeskMenuControlType.h"

class CVeskMenuControlProgressItem;

// "Progress": lights the bar's segments when a value takes effect.
class CVeskMenuPropertyProgress : public CVeskMenuPropertyInt {
public:
    using CVeskMenuPropertyInt::CVeskMenuPropertyInt;
    ~CVeskMenuPropertyProgress() override;
    bool ApplyValue(const int32_t& iValue) override;
};

// "ProgressControl": moves the segment from the bar of the link asked for before to the new one.
class CVeskMenuPropertyProgressControl : public CVeskMenuPropertyControl {
public:
    using CVeskMenuPropertyControl::CVeskMenuPropertyControl;
    ~CVeskMenuPropertyProgressControl() override;
    bool ApplyValue(CVeskMenuControlField* const& pkField) override;
};

class CVeskMenuControlProgress : public CVeskMenuControl {
public:
    static const SgRuntimeType ms_RTTI;

    CVeskMenuControlProgress(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CVeskMenuControlProgress() override;

    const SgRuntimeType* GetRuntimeType() const override { return &ms_RTTI; }

    // The segments in the order they linked; not owned. A segment is in one bar's list at most,
    // and leaves it when it goes; a bar that goes first lets its segments know.
    int GetItemCount() const { return m_kItems.GetCount(); }
    CVeskMenuControlProgressItem* GetItem(int i) const { return i >= 0 && i < m_kItems.GetCount() ? m_kItems[i] : nullptr; }
    // Appended, after leaving the list it was in.
    void AddItem(CVeskMenuControlProgressItem* pkItem);
    // The others keep their order.
    void RemoveItem(CVeskMenuControlProgressItem* pkItem);

    CVeskMenuPropertyProgress* GetProgressProperty() const { return m_spProgress.Get(); }

private:
    CVeskArray<CVeskMenuControlProgressItem*> m_kItems;
    CVeskRCPtr<CVeskMenuPropertyProgress> m_spProgress;
};

class CVeskMenuControlProgressItem : public CVeskMenuControl {
public:
    static const SgRuntimeType ms_RTTI;

    // Owns "Index", "Selected" and "ProgressControl" after the control's properties.
    CVeskMenuControlProgressItem(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CVeskMenuControlProgressItem() override;

    const SgRuntimeType* GetRuntimeType() const override { return &ms_RTTI; }
    // "Selected" while enabled and selected in that copy, even when invisible; otherwise the
    // control's names.
    VeskString GetStateName(int iWhich) const override;
    // Leaves its bar, which would otherwise keep pointing at it.
    void DetachRelations() override;

    // The bar whose list holds the segment, or null.
    CVeskMenuControlProgress* GetBar() const { return m_pkBar; }

    CVeskMenuPropertyInt* GetIndexProperty() const { return m_spIndex.Get(); }
    CVeskMenuPropertyBool* GetSelectedProperty() const { return m_spSelected.Get(); }
    CVeskMenuPropertyProgressControl* GetProgressControlProperty() const { return m_spProgressControl.Get(); }

private:
    friend class CVeskMenuControlProgress;

    CVeskMenuControlProgress* m_pkBar = nullptr;
    CVeskRCPtr<CVeskMenuPropertyInt> m_spIndex;
    CVeskRCPtr<CVeskMenuPropertyBool> m_spSelected;
    CVeskRCPtr<CVeskMenuPropertyProgressControl> m_spProgressControl;
};

class CVeskMenuControlProgressType : public CVeskMenuControlType {
public:
    CVeskMenuControlProgressType() : CVeskMenuControlType("ControlProgress") {}
    ~CVeskMenuControlProgressType() override;
    CVeskMenuControl* CreateControl(const VeskString& kName) override { return new CVeskMenuControlProgress(kName, this); }
};

class CVeskMenuControlProgressItemType : public CVeskMenuControlType {
public:
    CVeskMenuControlProgressItemType() : CVeskMenuControlType("ControlProgressItem") {}
    ~CVeskMenuControlProgressItemType() override;
    CVeskMenuControl* CreateControl(const VeskString& kName) override {
        return new CVeskMenuControlProgressItem(kName, this);
    }
};
