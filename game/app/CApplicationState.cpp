#include "game/app/CApplicationState.h"

#include "Libraries/vesksupport2/VeskFileSystem.h"

CApplicationState& CApplicationState::Get() {
    static CApplicationState s_kState;
    return s_kState;
}

void CApplicationState::ResetForTests() { Get() = CApplicationState(); }

bool CApplicationState::DriveHoldsFile(const char* pcPath) {
    const DriveQuery pfnQuery = Get().m_pfnDriveQuery;
    return pfnQuery && pfnQuery(pcPath);
}

int CApplicationState::AddFolder(const char* pcPrefix, const char* pcFolder) {
    const AddFolderFunction pfnFunction = Get().m_pfnAddFolder;
    return pfnFunction ? pfnFunction(pcPrefix, pcFolder) : VeskFileAddFolder(pcPrefix, pcFolder);
}

int CApplicationState::AddImage(const char* pcPrefix, const char* pcImagePath) {
    const AddImageFunction pfnFunction = Get().m_pfnAddImage;
    return pfnFunction ? pfnFunction(pcPrefix, pcImagePath) : VeskFileAddImage(pcPrefix, pcImagePath);
}

void CApplicationState::SetWriteAllowed(bool bAllowed) {
    const SetWriteAllowedFunction pfnFunction = Get().m_pfnSetWriteAllowed;
    if (pfnFunction) {
        pfnFunction(bAllowed);
    } else {
        VeskFileSetWriteAllowed(bAllowed);
    }
}
