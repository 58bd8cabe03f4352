#pragma once
// The menu framework's controls as far as the race's screens use them: a control stands on a
// typed node of a menu scene and can be shown or hidden; a label shows a text, a slider a value
// out of its maximum ("Count" of the node's properties). Input, focus and animation come with the
// framework's own controls.
#include <cstdint>

#include "Libraries/SgSDK/core/SgAVObject.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "menu/CVeskMenuTextGenerator.h"

class CVeskIniFile;

class CVeskMenuControl : public CVeskRC {
public:
    CVeskMenuControl(const VeskString& kName, SgAVObject* pkNode);
    ~CVeskMenuControl() override;

    // Reads the node's "Properties" section.
    virtual void ReadSettings(const CVeskIniFile* pkIni);
    // Hidden controls keep their values; the node is culled.
    virtual void Show(bool bShow);
    bool IsVisible() const { return m_bVisible; }
    const VeskString& GetName() const { return m_kName; }
    SgAVObject* GetNode() const { return m_spNode; }

private:
    VeskString m_kName;
    SgPointer<SgAVObject> m_spNode;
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
