/*
 * Gives the base menu control its runtime type and Show, and defines a label control and a slider
 * control that each stand on a given scene node. Show records visibility and culls the node. A
 * label reads "Properties": a TextID of 0 or more sets the text by ID; otherwise its generator
 * reads the section itself. Every text change regenerates the label. A slider reads "Count" as its
 * maximum and keeps its value within 0..maximum.
 */
#include "menu/CVeskMenuControl.h"

#include <algorithm>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"

constinit const SgRuntimeType CVeskMenuControl::ms_RTTI("CVeskMenuControl", &CVeskMenuNode::ms_RTTI);

CVeskMenuControl::~CVeskMenuControl() = default;

// The base control reads no settings.
void CVeskMenuControl::ReadSettings(const CVeskIniFile*) {}

void CVeskMenuControl::Show(bool bShow) {
    m_bVisible = bShow;
    // Hiding culls the node. Without a node only the flag changes.
    if (SgAVObject* pkNode = GetNode()) pkNode->SetAppCulled(!bShow);
}

CVeskMenuControlLabel::CVeskMenuControlLabel(const VeskString& kName, SgAVObject* pkNode)
    : CVeskMenuControl(kName, static_cast<CVeskGameObjectType*>(nullptr)) {
    StandOn(pkNode);
    m_kGenerator.Bind(pkNode);
}

CVeskMenuControlLabel::~CVeskMenuControlLabel() = default;

void CVeskMenuControlLabel::ReadSettings(const CVeskIniFile* pkIni) {
    const CVeskIniSection* pkSection = pkIni ? pkIni->FindSection("Properties") : nullptr;
    if (!pkSection) return;
    const int iTextId = pkSection->GetInt("TextID", -1);
    // The default -1 stands for no TextID entry.
    if (iTextId >= 0) SetTextID(iTextId);
    else m_kGenerator.ReadSettings(pkSection);
    m_kGenerator.Generate();
}

void CVeskMenuControlLabel::SetText(const VeskString& kText) {
    m_kGenerator.SetText(kText);
    m_kGenerator.Generate();
}

void CVeskMenuControlLabel::SetTextID(int32_t iTextId) {
    m_kGenerator.SetTextID(iTextId);
    m_kGenerator.Generate();
}

CVeskMenuControlSlider::CVeskMenuControlSlider(const VeskString& kName, SgAVObject* pkNode)
    : CVeskMenuControl(kName, static_cast<CVeskGameObjectType*>(nullptr)) {
    StandOn(pkNode);
}

CVeskMenuControlSlider::~CVeskMenuControlSlider() = default;

void CVeskMenuControlSlider::ReadSettings(const CVeskIniFile* pkIni) {
    const CVeskIniSection* pkSection = pkIni ? pkIni->FindSection("Properties") : nullptr;
    // A negative Count becomes 0. A missing section or entry keeps the current maximum.
    if (pkSection) m_iMaximum = std::max(0, pkSection->GetInt("Count", m_iMaximum));
    // Re-clamps the current value to the new maximum. For example, a value of 8 with Count 5
    // becomes 5.
    SetValue(m_iValue);
}

void CVeskMenuControlSlider::SetValue(int iValue) { m_iValue = std::clamp(iValue, 0, m_iMaximum); }
