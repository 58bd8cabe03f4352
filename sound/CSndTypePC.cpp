/*
 * Reads a type of the program's engine, then turns its file stem into a "file:" path to the WAV
 * file in the data folder and records that file's size.
 */
#include "sound/CSndTypePC.h"

#include "platform/miles/Miles.h"
#include "shell/CVeskSgApplication.h"

CSndTypePC::~CSndTypePC() = default;

void CSndTypePC::Read(CVeskIniFile* pkFile, const char* pcSection, const char* pcFolder, int iLoadMode) {
    CSndType::Read(pkFile, pcSection, pcFolder, iLoadMode);
    const VeskString kStem = GetFileName() + ".wav";
    // A null folder is treated as an empty one.
    SetFileName(VeskString("file:") + CVeskSgApplication::DataPath(pcFolder ? pcFolder : "", kStem.GetText()));
    m_uiFileSize = AIL_file_size(GetFileName().GetText());
}
