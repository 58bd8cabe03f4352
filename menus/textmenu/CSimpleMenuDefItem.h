#pragma once
// One item of a simple text menu. An item without options is an action item: choosing it ends
// the menu. An item with options is a choice item whose value is one option's text; its name is
// also its key in the menu's INI section.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"

class CSimpleMenuDefItem : public CVeskRC {
public:
    explicit CSimpleMenuDefItem(const char* pcName);
    ~CSimpleMenuDefItem() override;

    // Runs when the action item is chosen, before the menu applies and saves its values.
    virtual void OnChosen() {}

    // Appends the option with data 0; with bSelect its text becomes the value.
    void AddOption(const char* pcText, bool bSelect);
    void AddOption(const char* pcText, int32_t iData, bool bSelect);
    // One option per text; the one at the index becomes the value.
    void AddOptions(const CVeskArray<VeskString>& kTexts, int iSelected);
    // Position of the first option equal to the text, or -1.
    int IndexOfOption(const char* pcText) const;
    int GetValueIndex() const { return IndexOfOption(m_kValue.GetText()); }
    // The data of the option equal to the text; 0 when there is none.
    int32_t GetOptionData(const char* pcText) const;

    bool IsAction() const { return m_kOptions.IsEmpty(); }
    const VeskString& GetName() const { return m_kName; }
    const VeskString& GetLabel() const { return m_kLabel; }
    const VeskString& GetValue() const { return m_kValue; }
    void SetValue(const VeskString& kValue) { m_kValue = kValue; }
    int GetOptionCount() const { return m_kOptions.GetCount(); }
    const VeskString& GetOption(int iIndex) const { return m_kOptions[iIndex]; }
    bool IsChosen() const { return m_bChosen; }
    void SetChosen(bool bChosen) { m_bChosen = bChosen; }
    // The line that shows the item while its menu is shown; null otherwise.
    CVeskRC* GetOwner() const { return m_spOwner.Get(); }
    void SetOwner(CVeskRC* pkOwner) { m_spOwner = pkOwner; }

private:
    VeskString m_kName;
    VeskString m_kValue;
    VeskString m_kLabel;
    CVeskArray<int32_t> m_kOptionData;
    bool m_bChosen = false;
    CVeskArray<VeskString> m_kOptions;
    CVeskRCPtr<CVeskRC> m_spOwner;
};
