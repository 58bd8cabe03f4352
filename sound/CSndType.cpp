#include "sound/CSndType.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "sound/CSndGroup.h"

CSndType::CSndType() = default;

CSndType::~CSndType() = default;

void CSndType::Read(CVeskIniFile* pkFile, const char* pcSection, const char*, int) {
    if (!pkFile) return;
    pkFile->GetString(m_kName, pcSection, "Name", "");
    m_kName.MakeUpper();
    pkFile->GetString(m_kFileName, pcSection, "FileName", "");
}
