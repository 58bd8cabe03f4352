#pragma once
// The base of everything the user sees and operates in a menu window: a menu node with a current
// state name, which names the resting animation its state references play, that can be shown or
// hidden. A label shows a text, a slider a value out of its maximum ("Count" of the node's
// properties). Input, focus and the show and hide transitions come with the framework's own
// controls.
#include <cstdint>

#include "Libraries/SgSDK/core/SgAVObject.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "menu/CVeskMenuNode.h"
#include "menu/CVeskMenuTextGenerator.h"

class CVeskIniFile;

class CVeskMenuControl : public CVeskMenuNode {
public:
    static const SgRuntimeType ms_RTTI;

    CVeskMenuControl(const VeskString& kName, CVeskGameObjectType* pkType) : CVeskMenuNode(kName, pkType) {}
    ~CVeskMenuControl() override;

    const SgRuntimeType* GetRuntimeType() const override { return &ms_RTTI; }
    // The name of the state the control is in.
    virtual VeskString GetCurrentStateName() const { return m_kCurrentStateName; }
    void SetCurrentStateName(const VeskString& kName) { m_kCurrentStateName = kName; }

    // Reads the node's "Properties" section.
    virtual void ReadSettings(const CVeskIniFile* pkIni);
    // Hidden controls keep their values; the node is culled.
    virtual void Show(bool bShow);
    bool IsVisible() const { return m_bVisible; }

protected:
    // A control the menu level makes stands on a node of the menu scene, outside visibility.
    void StandOn(SgAVObject* pkNode) { SetNode(pkNode, VIZ_NONE); }

private:
    VeskString m_kCurrentStateName;
    bool m_bVisible = true;
};

class CVeskMenuControlLabel : public CVeskMenuControl {
public:
    static constexpr const char* TYPE_NAME = "ControlLabel";
    CVeskMenuControlLabel(const VeskString& kName, SgAVObject* pkNode);
    ~CVeskMenuControlLabel() override;

    void ReadSettings(const CVeskIniFile* pkIni) override;
    // The literal text, laid out again at once.
    void SetText(const VeskString& kText);
    void SetTextID(int32_t iTextId);
    const VeskString& GetText() const { return m_kGenerator.GetText(); }
    const CVeskMenuTextGenerator& GetGenerator() const { return m_kGenerator; }

private:
    CVeskMenuTextGenerator m_kGenerator;
};

class CVeskMenuControlSlider : public CVeskMenuControl {
public:
    static constexpr const char* TYPE_NAME = "ControlSlider";
    CVeskMenuControlSlider(const VeskString& kName, SgAVObject* pkNode);
    ~CVeskMenuControlSlider() override;

    void ReadSettings(const CVeskIniFile* pkIni) override;
    // Clamped to 0..maximum.
    void SetValue(int iValue);
    int GetValue() const { return m_iValue; }
    int GetMaximum() const { return m_iMaximum; }

private:
    int m_iValue = 0;
    int m_iMaximum = 100;
};
