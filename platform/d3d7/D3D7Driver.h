#pragma once
// The driver module ("DDRAW.DLL"): its entry points for enumerating DirectDraw drivers and
// creating DirectDraw objects. The renderer reaches every device implementation through the one
// installed driver: the recording device in tests, the OpenGL device in the program.
#include "platform/d3d7/D3D7Types.h"

class IDirectDraw7;

class D3D7Driver {
public:
    virtual ~D3D7Driver() = default;

    // Whether the module exports the entry point of that name: "DirectDrawEnumerateExA",
    // "DirectDrawEnumerateA" or "DirectDrawCreateEx". Callers look an entry up before using it.
    virtual bool HasEntryPoint(const char* szName) const = 0;
    // Calls back once per DirectDraw driver, the primary display driver first with a null GUID.
    virtual HRESULT DirectDrawEnumerateExA(LPDDENUMCALLBACKEXA pCallback, void* pContext, uint32_t dwFlags) = 0;
    virtual HRESULT DirectDrawEnumerateA(LPDDENUMCALLBACKA pCallback, void* pContext) = 0;
    // A DirectDraw object of the driver with that GUID (null: the primary display driver).
    virtual HRESULT DirectDrawCreateEx(const GUID* pDriverGuid, IDirectDraw7** ppDirectDraw) = 0;
};

// Installs the driver every later creation uses (null returns to the default); the caller keeps
// ownership and uninstalls it before destroying it.
void D3D7InstallDriver(D3D7Driver* pkDriver);
// The installed driver, else the process's default driver (made on first use by the default
// factory).
D3D7Driver* D3D7GetDriver();
// Chooses how the default driver is made (null: the recording device on the default adapter
// table). The program sets the OpenGL device's factory at start-up.
using D3D7DriverFactory = D3D7Driver* (*)();
void D3D7SetDefaultDriverFactory(D3D7DriverFactory pfnFactory);
