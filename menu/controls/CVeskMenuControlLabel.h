#pragma once
// "ControlLabel": a passive control that shows a literal text or a language text on its own scene
// node's text box. Its fifteen text properties feed the generator setting of the same name;
// UpdateText copies the target values that differ into the generator, marking only what each
// change needs rebuilt. Pointer input goes to the parent control.
#include <cstdint>

#include "menu/controls/CVeskMenuControl.h"
#include "menu/controls/CVeskMenuControlType.h"
#include "menu/text/CVeskMenuTextGenerator.h"

// The text properties a label or a text carousel hands its generator.
struct CVeskMenuTextLayoutProperties {
    CVeskMenuPropertyInt* pkAlignment;
    CVeskMenuPropertyBool* pkBilerp;
    CVeskMenuPropertySgPoint2* pkCharSpacing;
    CVeskMenuPropertyBool* pkClip;
    CVeskMenuPropertySgColorA* pkColor;
    CVeskMenuPropertyChar* pkCRLF;
    CVeskMenuPropertySgPoint2* pkDisplacement;
    CVeskMenuPropertyBool* pkFixedBlending;
    CVeskMenuPropertyBool* pkFixedColor;
    CVeskMenuPropertyFont* pkFont;
    CVeskMenuPropertyInt* pkLines;
    CVeskMenuPropertyFloat* pkScale;
    CVeskMenuPropertyBool* pkWordWrap;
};

// Each property whose target differs from the generator's setting is copied and marks what it
// needs rebuilt; the text and its language id are the caller's.
void CopyMenuTextLayout(const CVeskMenuTextLayoutProperties& kProperties, CVeskMenuTextGenerator& kGenerator);

class CVeskMenuControlLabel : public CVeskMenuControl {
public:
    static const SgRuntimeType ms_RTTI;
    static constexpr const char* TYPE_NAME = "ControlLabel";

    CVeskMenuControlLabel(const VeskString& kName, CVeskGameObjectType* pkType);
    ~CVeskMenuControlLabel() override;

    const SgRuntimeType* GetRuntimeType() const override { return &ms_RTTI; }
    // Binds the generator to the label's own node, then UpdateText.
    void OnPropertiesRead(CVeskIniSection* pkSection) override;
    bool OnPointerPressed() override;
    bool OnPointerReleased() override;
    bool OnPointerMoved() override;
    bool OnPointerEntered() override;
    bool OnPointerLeft() override;

    void UpdateText();
    void Refresh() { UpdateText(); }
    // "Text" set and the label refreshed: the game's label text functions.
    void SetText(const VeskString& kText);
    // The generator's literal text.
    const VeskString& GetText() const { return m_kGenerator.GetText(); }
    CVeskMenuTextGenerator& GetGenerator() { return m_kGenerator; }
    const CVeskMenuTextGenerator& GetGenerator() const { return m_kGenerator; }

    CVeskMenuPropertyInt* GetAlignmentProperty() const { return m_spAlignment.Get(); }
    CVeskMenuPropertyBool* GetBilerpProperty() const { return m_spBilerp.Get(); }
    CVeskMenuPropertySgPoint2* GetCharSpacingProperty() const { return m_spCharSpacing.Get(); }
    CVeskMenuPropertyBool* GetClipProperty() const { return m_spClip.Get(); }
    CVeskMenuPropertySgColorA* GetColorProperty() const { return m_spColor.Get(); }
    CVeskMenuPropertyChar* GetCRLFProperty() const { return m_spCRLF.Get(); }
    CVeskMenuPropertySgPoint2* GetDisplacementProperty() const { return m_spDisplacement.Get(); }
    CVeskMenuPropertyBool* GetFixedBlendingProperty() const { return m_spFixedBlending.Get(); }
    CVeskMenuPropertyBool* GetFixedColorProperty() const { return m_spFixedColor.Get(); }
    CVeskMenuPropertyFont* GetFontProperty() const { return m_spFont.Get(); }
    CVeskMenuPropertyInt* GetLinesProperty() const { return m_spLines.Get(); }
    CVeskMenuPropertyFloat* GetScaleProperty() const { return m_spScale.Get(); }
    CVeskMenuPropertyString* GetTextProperty() const { return m_spText.Get(); }
    CVeskMenuPropertyInt* GetTextIDProperty() const { return m_spTextID.Get(); }
    CVeskMenuPropertyBool* GetWordWrapProperty() const { return m_spWordWrap.Get(); }

private:
    CVeskMenuControl* ParentControl() const;

    CVeskMenuTextGenerator m_kGenerator;
    CVeskRCPtr<CVeskMenuPropertyInt> m_spAlignment;
    CVeskRCPtr<CVeskMenuPropertyBool> m_spBilerp;
    CVeskRCPtr<CVeskMenuPropertySgPoint2> m_spCharSpacing;
    CVeskRCPtr<CVeskMenuPropertyBool> m_spClip;
    CVeskRCPtr<CVeskMenuPropertySgColorA> m_spColor;
    CVeskRCPtr<CVeskMenuPropertyChar> m_spCRLF;
    CVeskRCPtr<CVeskMenuPropertySgPoint2> m_spDisplacement;
    CVeskRCPtr<CVeskMenuPropertyBool> m_spFixedBlending;
    CVeskRCPtr<CVeskMenuPropertyBool> m_spFixedColor;
    CVeskRCPtr<CVeskMenuPropertyFont> m_spFont;
    CVeskRCPtr<CVeskMenuPropertyInt> m_spLines;
    CVeskRCPtr<CVeskMenuPropertyFloat> m_spScale;
    CVeskRCPtr<CVeskMenuPropertyString> m_spText;
    CVeskRCPtr<CVeskMenuPropertyInt> m_spTextID;
    CVeskRCPtr<CVeskMenuPropertyBool> m_spWordWrap;
};

class CVeskMenuControlLabelType : public CVeskMenuControlType {
public:
    CVeskMenuControlLabelType() : CVeskMenuControlType(CVeskMenuControlLabel::TYPE_NAME) {}
    ~CVeskMenuControlLabelType() override;
    CVeskMenuControl* CreateControl(const VeskString& kName) override { return new CVeskMenuControlLabel(kName, this); }
};
