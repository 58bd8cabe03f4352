#pragma once
// The drawn lines of a simple text menu. A line may hold a list of lines of its own, which the
// menu shows in its place when the line is opened; the menu moves through the shown list with the
// arrow keys and acts on its selected line.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "shell/CVeskSgFontText.h"

class CSimpleMenuDefItem;
class CVeskSgFont;

class CSimpleMenuItem : public CVeskRC {
public:
    // What Select, Left and Right ask of the menu.
    enum : int { STAY = 0, OPEN = 1, BACK = 2 };
    // How every line is set up: centred, at this size, white.
    static constexpr float kTextSize = 1.876f;

    explicit CSimpleMenuItem(const VeskString& kText = VeskString());
    ~CSimpleMenuItem() override;

    // Opens this line's own list. A line without one opens nothing: nothing leads back from an
    // empty list.
    virtual int Select() { return m_kChildren.IsEmpty() ? STAY : OPEN; }
    virtual int Left() { return STAY; }
    virtual int Right() { return STAY; }
    virtual int GetKind() const { return 2; }

    // Appends the line to this list and sets it up in the font. The first line of a list becomes
    // its selected one.
    void AddItem(CSimpleMenuItem* pkItem, CVeskSgFont* pkFont);
    // Lays the text out in the font at (0, 0); the menu places and colours it when it draws.
    void SetupText(CVeskSgFont* pkFont);
    // Changes the text and lays it out again when it is set up.
    void SetText(const VeskString& kText);

    // The selected line moves back or on, wrapping; nothing happens in an empty list.
    void SelectPrevious();
    void SelectNext();

    int GetItemCount() const { return m_kChildren.GetCount(); }
    CSimpleMenuItem* GetItem(int iIndex) const { return m_kChildren[iIndex].Get(); }
    // -1 when the list is empty.
    int GetSelectedIndex() const { return m_iSelected; }
    CSimpleMenuItem* GetSelected() const;
    CSimpleMenuItem* GetParent() const { return m_pkParent; }
    const VeskString& GetText() const { return m_kText; }
    // Null until the line is set up.
    CVeskSgFontText* GetFontText() const { return m_bHasFontText ? m_spFontText.Get() : nullptr; }

private:
    CVeskArray<CVeskRCPtr<CSimpleMenuItem>> m_kChildren;
    VeskString m_kText;
    CVeskRCPtr<CVeskSgFontText> m_spFontText;
    bool m_bHasFontText = false;
    int32_t m_iSelected = -1;
    // Not counted: the parent holds its lines.
    CSimpleMenuItem* m_pkParent = nullptr;
};

// The line of an action item: choosing it marks the item chosen, which ends the menu.
class CActionItem : public CSimpleMenuItem {
public:
    explicit CActionItem(CSimpleMenuDefItem* pkItem);
    int Select() override;

private:
    // Not counted: the item holds this line as its owner.
    CSimpleMenuDefItem* m_pkItem;
};

// A line that steps through options with Left and Right, shown as "label : option".
class CSimpleMenuItemToggleList : public CSimpleMenuItem {
public:
    // No options yet: the label alone.
    explicit CSimpleMenuItemToggleList(const VeskString& kLabel);

    void AddOption(const VeskString& kOption) { m_kOptions.Add(kOption); }
    // An index outside the options (-1) shows the label alone.
    void SetOptionIndex(int iIndex);

    // The previous option, from the first to the last.
    int Left() override;
    // The next option, from the last to the first.
    int Right() override;
    virtual int OnValueChanged() { return STAY; }

    int GetOptionIndex() const { return m_iIndex; }
    int GetOptionCount() const { return m_kOptions.GetCount(); }
    const VeskString& GetOption() const { return m_kOptions[m_iIndex]; }

private:
    void Refresh();

    CVeskArray<VeskString> m_kOptions;
    int32_t m_iIndex = -1;
    VeskString m_kLabel;
};

// The line of a choice item: the chosen option becomes the item's value.
class CToggleItem : public CSimpleMenuItemToggleList {
public:
    explicit CToggleItem(CSimpleMenuDefItem* pkItem);
    int OnValueChanged() override;

private:
    // Not counted: the item holds this line as its owner.
    CSimpleMenuDefItem* m_pkItem;
};
