#include "game/vehicles/CVehicleType.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "shell/CVeskSgApplication.h"

bool CVehicleType::GetPhysicsTemplateName(const char* pcModelName, int iVariant, VeskString& kName) {
    const VeskString kFile = VeskString::Format("%s_%d.ini", pcModelName ? pcModelName : "", iVariant);
    CVeskIniFile* pkIni = CVeskIniFileSystem::GetDefault()->GetFile(CVeskSgApplication::DataPath("Vehicle", kFile.GetText()));
    CVeskIniSection* pkSection = pkIni ? pkIni->FindSection("physics") : nullptr;
    if (!pkSection) return false;
    kName = pkSection->GetStringOrAdd("physicstemplatename", "");
    return true;
}

VeskString CVehicleType::GetPhysicsTemplateName(const char* pcModelName, int iVariant) {
    VeskString kName("");
    GetPhysicsTemplateName(pcModelName, iVariant, kName);
    return kName;
}
