/*
 * Lets node kinds find the INI text and the object name for a scene node before they create the
 * object.
 */
#include "menu/CVeskMenuNodeType.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/CVeskGameObjectDescription.h"

constinit const SgRuntimeType CVeskMenuNodeType::ms_RTTI("CVeskMenuNodeType", nullptr);

CVeskMenuNodeType::CVeskMenuNodeType(const VeskString& kName)
    : CVeskGameObjectType(kName) {}

CVeskMenuNodeType::~CVeskMenuNodeType() = default;

CVeskIniFile* CVeskMenuNodeType::DescribeNode(const CVeskGameObjectDescription& kDescription, const char* pcNamePattern,
                                              CVeskRCPtr<CVeskIniFile>& rspParsed, VeskString& rkName) {
    CVeskIniFile* pkIni = kDescription.m_pkIni;
    // rspParsed holds the parsed text, so the returned pointer stays valid while the caller keeps
    // rspParsed.
    if (!pkIni) {
        rspParsed = CVeskGameLevel::ParseNodeIni(kDescription.m_spNode);
        pkIni = rspParsed.Get();
    }
    // With no [General] "Name", the pattern "Mouse%d" and two objects made so far, the name is
    // "Mouse2".
    pkIni->GetString(rkName, "General", "Name", VeskString::Format(pcNamePattern, GetCreatedCount()).GetText());
    return pkIni;
}
