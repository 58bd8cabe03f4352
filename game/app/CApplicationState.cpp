/*
 * One CApplicationState per process lives in a function-local static. Each static wrapper reads
 * its function pointer from that state and calls it when set, else falls back to the file system
 * or the application's own method. ResetForTests assigns a default-constructed state, which clears
 * every installed function, the scanned drives and the counters.
 */
#include "game/app/CApplicationState.h"

#include "Libraries/vesksupport2/VeskFileSystem.h"
#include "shell/CVeskSgApplication.h"
#include "shell/CVeskSgRendererSettings.h"

CApplicationState& CApplicationState::Get() {
    static CApplicationState s_kState;
    return s_kState;
}

void CApplicationState::ResetForTests() { Get() = CApplicationState(); }

CVeskGameObject* CApplicationState::GetDirectorVehicle(CVeskGameObjectCinematicDirector* pkDirector) {
    const DirectorVehicleQuery pfnQuery = Get().m_pfnDirectorVehicle;
    // A null director or no installed query gives null.
    return pfnQuery && pkDirector ? pfnQuery(pkDirector) : nullptr;
}

bool CApplicationState::DriveHoldsFile(const char* pcPath) {
    const DriveQuery pfnQuery = Get().m_pfnDriveQuery;
    // Without an installed query every path counts as absent.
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

int CApplicationState::CheckRenderer(CVeskSgApplication& kApp, CVeskSgRendererSettings& kSettings) {
    const CheckRendererFunction pfnFunction = Get().m_pfnCheckRenderer;
    return pfnFunction ? pfnFunction(kApp, kSettings) : kApp.CheckRendererSettings(kSettings);
}

int CApplicationState::ChangeRenderer(CVeskSgApplication& kApp, const CVeskSgRendererSettings& kSettings) {
    const ChangeRendererFunction pfnFunction = Get().m_pfnChangeRenderer;
    return pfnFunction ? pfnFunction(kApp, kSettings) : kApp.ChangeRenderer(kSettings);
}

bool CApplicationState::CheckAndChangeRenderer(CVeskSgApplication& kApp, CVeskSgRendererSettings& kSettings) {
    // Any check result above RENDERER_OK_NOT_HARDWARE stops here with no change; the change's own
    // result is not looked at, so true means only that the check passed.
    if (CheckRenderer(kApp, kSettings) > RENDERER_OK_NOT_HARDWARE) return false;
    ChangeRenderer(kApp, kSettings);
    return true;
}
