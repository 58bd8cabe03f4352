#include "menu/CVeskMenuNodeType.h"

#include <functional>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/objects/CVeskGameObjectDescription.h"

constinit const SgRuntimeType CVeskMenuNodeType::ms_RTTI("CVeskMenuNodeType", nullptr);

namespace {

int CompareFiles(const CVeskRCPtr<CVeskIniFile>& kElement, const CVeskRCPtr<CVeskIniFile>& kKey) {
    const std::less<const CVeskIniFile*> kLess;
    if (kLess(kElement.Get(), kKey.Get())) return -1;
    return kLess(kKey.Get(), kElement.Get()) ? 1 : 0;
}

}  // namespace

CVeskMenuNodeType::CVeskMenuNodeType(const VeskString& kName)
    : CVeskGameObjectType(kName), m_kExternalInis(CompareFiles, 0, true) {}

CVeskMenuNodeType::~CVeskMenuNodeType() = default;

void CVeskMenuNodeType::AddExternalIni(CVeskIniFile* pkIni) {
    if (pkIni) m_kExternalInis.InsertUnique(CVeskRCPtr<CVeskIniFile>(pkIni));
}

CVeskIniFile* CVeskMenuNodeType::DescribeNode(const CVeskGameObjectDescription& kDescription, const char* pcNamePattern,
                                              CVeskRCPtr<CVeskIniFile>& rspParsed, VeskString& rkName) {
    CVeskIniFile* pkIni = kDescription.m_pkIni;
    if (!pkIni) {
        rspParsed = CVeskGameLevel::ParseNodeIni(kDescription.m_spNode);
        pkIni = rspParsed.Get();
    }
    pkIni->GetString(rkName, "General", "Name", VeskString::Format(pcNamePattern, GetCreatedCount()).GetText());
    return pkIni;
}
