/*
 * Chooses the driver that D3D7 calls go to. An installed driver always wins; otherwise a default
 * is built on first use, from the factory if one is set or as a D3D7Recorder if not.
 */
#include "platform/d3d7/D3D7Driver.h"

#include "platform/d3d7/D3D7Recorder.h"
#include "platform/d3d7/D3D7State.h"

void D3D7InstallDriver(D3D7Driver* pkDriver) {
    // Kept as a plain pointer and never deleted here. Installing null falls back to the default
    // driver.
    D3D7State::Get().m_pkInstalledDriver = pkDriver;
}

void D3D7SetDefaultDriverFactory(D3D7DriverFactory pfnFactory) {
    D3D7State& rkState = D3D7State::Get();
    rkState.m_pfnDefaultFactory = pfnFactory;
    // Dropping the cached default makes the next D3D7GetDriver build one from the new factory.
    rkState.m_spDefaultDriver.reset();
}

D3D7Driver* D3D7GetDriver() {
    D3D7State& rkState = D3D7State::Get();
    if (rkState.m_pkInstalledDriver) return rkState.m_pkInstalledDriver;
    if (!rkState.m_spDefaultDriver) {
        rkState.m_spDefaultDriver.reset(rkState.m_pfnDefaultFactory ? rkState.m_pfnDefaultFactory()
                                                                     : new D3D7Recorder());
    }
    return rkState.m_spDefaultDriver.get();
}
