#pragma once
// Process-wide state of the game application: the drives found holding the game's set-up program,
// and the functions through which the application mounts its data sources, which tests replace to
// see the calls.
//
// Linux has no drive letters: the drive query answers "no such file" for every drive unless a
// test installs one of its own, so the scan adds no location.
#include <cstdint>
#include <string>
#include <vector>

class CVeskGameObject;
class CVeskGameObjectCinematicDirector;
class CVeskSgApplication;
struct CVeskSgRendererSettings;

struct CApplicationState {
    // Whether the file exists; the path is "<letter>:\Setup.exe".
    using DriveQuery = bool (*)(const char* pcPath);
    using AddFolderFunction = int (*)(const char* pcPrefix, const char* pcFolder);
    using AddImageFunction = int (*)(const char* pcPrefix, const char* pcImagePath);
    using SetWriteAllowedFunction = void (*)(bool bAllowed);

    DriveQuery m_pfnDriveQuery = nullptr;

    // The next number CAppActionHandler::NextActionNumber hands out.
    int32_t m_iNextActionNumber = 2000;
    // The car a camera director follows. The directors do not know their car yet, so until they
    // do nothing answers (no director follows any car) unless a test installs a query.
    using DirectorVehicleQuery = CVeskGameObject* (*)(CVeskGameObjectCinematicDirector* pkDirector);
    DirectorVehicleQuery m_pfnDirectorVehicle = nullptr;
    // The scan runs once per process; the letters of the drives found, in order.
    bool m_bDrivesScanned = false;
    std::vector<char> m_kDrives;

    AddFolderFunction m_pfnAddFolder = nullptr;
    AddImageFunction m_pfnAddImage = nullptr;
    SetWriteAllowedFunction m_pfnSetWriteAllowed = nullptr;

    // The game's states check and change the renderer through these, so that tests see the
    // settings asked for without a display.
    using CheckRendererFunction = int (*)(CVeskSgApplication& kApp, CVeskSgRendererSettings& kSettings);
    using ChangeRendererFunction = int (*)(CVeskSgApplication& kApp, const CVeskSgRendererSettings& kSettings);
    CheckRendererFunction m_pfnCheckRenderer = nullptr;
    // Until the race's sub-states run a race, each finishes on its first update; the race
    // sub-state with this result (1 the race was run to its end, 0 it was left from the pause menu).
    int32_t m_iRaceResult = 1;
    ChangeRendererFunction m_pfnChangeRenderer = nullptr;

    static CApplicationState& Get();
    static void ResetForTests();

    static CVeskGameObject* GetDirectorVehicle(CVeskGameObjectCinematicDirector* pkDirector);
    // The installed query, else the platform's answer (none).
    static bool DriveHoldsFile(const char* pcPath);
    // The installed function, else the file system's.
    static int AddFolder(const char* pcPrefix, const char* pcFolder);
    static int AddImage(const char* pcPrefix, const char* pcImagePath);
    static void SetWriteAllowed(bool bAllowed);
    // The installed function, else the application's own.
    static int CheckRenderer(CVeskSgApplication& kApp, CVeskSgRendererSettings& kSettings);
    static int ChangeRenderer(CVeskSgApplication& kApp, const CVeskSgRendererSettings& kSettings);
    // The check first; the change only when it gives 1 or less. True when the change was made.
    static bool CheckAndChangeRenderer(CVeskSgApplication& kApp, CVeskSgRendererSettings& kSettings);
};
