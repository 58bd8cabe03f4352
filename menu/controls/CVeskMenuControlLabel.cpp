/*
 * A text label control. It creates and owns its layout properties with defaults. After they are
 * read, the label's generator binds to the scene node and is rebuilt from their targets.
 * CopyMenuTextLayout copies each changed target into the generator's settings and marks only the
 * rebuild stages that the change needs. The label handles no pointer events itself: it forwards
 * them to its parent control, so pointing at a label acts on the control it sits in.
 */
#include "menu/controls/CVeskMenuControlLabel.h"

constinit const SgRuntimeType CVeskMenuControlLabel::ms_RTTI("CVeskMenuControlLabel", &CVeskMenuControl::ms_RTTI);

CVeskMenuControlLabelType::~CVeskMenuControlLabelType() = default;

CVeskMenuControlLabel::CVeskMenuControlLabel(const VeskString& kName, CVeskGameObjectType* pkType)
    : CVeskMenuControl(kName, pkType),
      m_kGenerator(kName),
      m_spAlignment(new CVeskMenuPropertyInt("Alignment", 0, false)),
      m_spBilerp(new CVeskMenuPropertyBool("Bilerp", false, false)),
      m_spCharSpacing(new CVeskMenuPropertySgPoint2("CharSpacing", SgPoint2(0.0f, 0.0f), false)),
      m_spClip(new CVeskMenuPropertyBool("Clip", false, false)),
      m_spColor(new CVeskMenuPropertySgColorA("Color", SgColorA(1.0f, 1.0f, 1.0f, 1.0f), false)),
      m_spCRLF(new CVeskMenuPropertyChar("CRLF", '~', false)),
      m_spDisplacement(new CVeskMenuPropertySgPoint2("Displacement", SgPoint2(0.0f, 0.0f), false)),
      m_spFixedBlending(new CVeskMenuPropertyBool("FixedBlending", true, false)),
      m_spFixedColor(new CVeskMenuPropertyBool("FixedColor", true, false)),
      m_spFont(new CVeskMenuPropertyFont("Font", CVeskRCPtr<CVeskSgFont>(), false)),
      m_spLines(new CVeskMenuPropertyInt("Lines", 1, false)),
      m_spScale(new CVeskMenuPropertyFloat("Scale", 1.0f, false)),
      m_spText(new CVeskMenuPropertyString("Text", VeskString(), false)),
      m_spTextID(new CVeskMenuPropertyInt("TextID", -1, false)),
      m_spWordWrap(new CVeskMenuPropertyBool("WordWrap", false, false)) {
    CVeskMenuPropertyBase* const apkProperties[] = {
        m_spAlignment.Get(),    m_spBilerp.Get(),       m_spCharSpacing.Get(), m_spClip.Get(),  m_spColor.Get(),
        m_spCRLF.Get(),         m_spDisplacement.Get(), m_spFixedBlending.Get(), m_spFixedColor.Get(),
        m_spFont.Get(),         m_spLines.Get(),        m_spScale.Get(),       m_spText.Get(),  m_spTextID.Get(),
        m_spWordWrap.Get()};
    // All fifteen properties get the label as owner; a property added as a member but left out of
    // this array would have no owner.
    for (CVeskMenuPropertyBase* pkProperty : apkProperties) pkProperty->SetOwner(this);
}

CVeskMenuControlLabel::~CVeskMenuControlLabel() = default;

void CVeskMenuControlLabel::OnPropertiesRead(CVeskIniSection*) {
    // Binding happens after the properties are read and before UpdateText, so the first Generate
    // already works on the node's geometry.
    m_kGenerator.BindGeometry(GetSceneNode());
    UpdateText();
}

void CopyMenuTextLayout(const CVeskMenuTextLayoutProperties& kProperties, CVeskMenuTextGenerator& kGenerator) {
    CVeskMenuTextGenerator::Settings& s = kGenerator.GetSettings();
    bool bText = false;
    bool bProperties = false;
    bool bReallocate = false;
    // Each property whose target differs is copied and marks what it needs rebuilt.
    auto Copy = [&](auto& rkSetting, const auto& kValue, bool bMarksText, bool bMarksProperties, bool bMarksReallocate) {
        // An unchanged setting marks nothing, so a second copy with the same targets passes false
        // for all three flags to MarkDirty.
        if (rkSetting == kValue) return;
        rkSetting = kValue;
        bText = bText || bMarksText;
        bProperties = bProperties || bMarksProperties;
        bReallocate = bReallocate || bMarksReallocate;
    };
    Copy(s.m_iAlignment, kProperties.pkAlignment->Get(2), true, false, false);
    // A Bilerp change marks only the properties stage, not the text.
    Copy(s.m_bBilinear, kProperties.pkBilerp->Get(2), false, true, false);
    // CharSpacing is split, with x going to character spacing and y to line spacing; each is
    // compared on its own.
    Copy(s.m_fCharSpacing, kProperties.pkCharSpacing->Get(2).x, true, false, false);
    Copy(s.m_fLineSpacing, kProperties.pkCharSpacing->Get(2).y, true, false, false);
    Copy(s.m_bClip, kProperties.pkClip->Get(2), true, false, false);
    Copy(s.m_kColor, kProperties.pkColor->Get(2), true, true, false);
    Copy(s.m_cLineBreak, kProperties.pkCRLF->Get(2), true, false, false);
    Copy(s.m_fDisplacementX, kProperties.pkDisplacement->Get(2).x, true, false, false);
    Copy(s.m_fDisplacementY, kProperties.pkDisplacement->Get(2).y, true, false, false);
    // Only the two fixed flags ask for reallocation: FixedBlending or FixedColor changing marks
    // all three stages.
    Copy(s.m_bFixedBlending, kProperties.pkFixedBlending->Get(2), true, true, true);
    Copy(s.m_bFixedColor, kProperties.pkFixedColor->Get(2), true, true, true);
    // Fonts compare by the object pointed to, so another handle to the same font changes nothing.
    // A real font change marks text and properties but not reallocation.
    if (s.m_spFont.Get() != kProperties.pkFont->Get(2).Get()) {
        s.m_spFont = kProperties.pkFont->Get(2);
        bText = bProperties = true;
    }
    Copy(s.m_iLines, kProperties.pkLines->Get(2), true, false, false);
    Copy(s.m_fScale, kProperties.pkScale->Get(2), true, false, false);
    // All flags reach the generator in one call, after every setting has been copied.
    kGenerator.MarkDirty(bText, bProperties, bReallocate);
    // Word wrap is set on every call, outside the change tracking.
    kGenerator.SetWordWrap(kProperties.pkWordWrap->Get(2));
}

void CVeskMenuControlLabel::UpdateText() {
    CopyMenuTextLayout({m_spAlignment.Get(), m_spBilerp.Get(), m_spCharSpacing.Get(), m_spClip.Get(), m_spColor.Get(),
                        m_spCRLF.Get(), m_spDisplacement.Get(), m_spFixedBlending.Get(), m_spFixedColor.Get(),
                        m_spFont.Get(), m_spLines.Get(), m_spScale.Get(), m_spWordWrap.Get()},
                       m_kGenerator);
    // The text and its id are set after the layout copy, and Generate runs last, so it builds from
    // all of them.
    m_kGenerator.SetText(m_spText->Get(2));
    m_kGenerator.SetTextID(m_spTextID->Get(2));
    m_kGenerator.Generate();
}

void CVeskMenuControlLabel::SetText(const VeskString& kText) {
    // The text goes into the property and then through Refresh, not straight into the generator.
    m_spText->Set(kText);
    Refresh();
}

// This is null when the parent object is not a control, which makes every forwarder below return
// false.
CVeskMenuControl* CVeskMenuControlLabel::ParentControl() const { return dynamic_cast<CVeskMenuControl*>(GetParentObject()); }

bool CVeskMenuControlLabel::OnPointerPressed() {
    CVeskMenuControl* pkParent = ParentControl();
    // A label with no parent control reports the press as unhandled.
    return pkParent && pkParent->OnPointerPressed();
}

bool CVeskMenuControlLabel::OnPointerReleased() {
    CVeskMenuControl* pkParent = ParentControl();
    return pkParent && pkParent->OnPointerReleased();
}

bool CVeskMenuControlLabel::OnPointerMoved() {
    CVeskMenuControl* pkParent = ParentControl();
    return pkParent && pkParent->OnPointerMoved();
}

bool CVeskMenuControlLabel::OnPointerEntered() {
    CVeskMenuControl* pkParent = ParentControl();
    // For an interactive parent, entering the label takes the parent's focus, as
    // CVeskMenuControlInteractive::OnPointerEntered shows.
    return pkParent && pkParent->OnPointerEntered();
}

bool CVeskMenuControlLabel::OnPointerLeft() {
    CVeskMenuControl* pkParent = ParentControl();
    return pkParent && pkParent->OnPointerLeft();
}
