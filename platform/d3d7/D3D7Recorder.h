#pragma once
// The recording device as a driver: DirectDraw objects, surfaces in memory, Direct3D devices
// that keep their states, all answering from an adapter table and writing every call with its
// arguments to one log ("surface3.Blt((0,0,640,480), surface2 null, 0x1000000, null)").
// Tests install it, drive the renderer, then read the log, the surfaces and the counts; they
// can make calls fail and surfaces lost.
#include <string>
#include <vector>

#include "platform/d3d7/D3D7AdapterTable.h"
#include "platform/d3d7/D3D7Driver.h"
#include "platform/d3d7/D3D7RecordingContext.h"

class D3D7RecordingSurface;

class D3D7Recorder : public D3D7Driver {
public:
    explicit D3D7Recorder(const D3D7AdapterTable& kTable = D3D7AdapterTable::Default());

    bool HasEntryPoint(const char* szName) const override;
    HRESULT DirectDrawEnumerateExA(LPDDENUMCALLBACKEXA pCallback, void* pContext, uint32_t dwFlags) override;
    HRESULT DirectDrawEnumerateA(LPDDENUMCALLBACKA pCallback, void* pContext) override;
    HRESULT DirectDrawCreateEx(const GUID* pDriverGuid, IDirectDraw7** ppDirectDraw) override;

    // The table the objects answer from; objects read it at each call, so changes apply at once.
    D3D7AdapterTable& GetTable() { return m_spContext->m_kTable; }

    const std::vector<std::string>& GetLog() const { return m_spContext->m_kLog; }
    void ClearLog() { m_spContext->m_kLog.clear(); }
    // The log lines that contain the text, in order.
    std::vector<std::string> Find(const std::string& kText) const;
    // The first log line at or after uiStart that contains the text, or -1.
    int IndexOf(const std::string& kText, size_t uiStart = 0) const;

    // The next iCount calls (negative: every call) of the method ("Method" or "object.Method")
    // whose argument text contains kArgumentsContain answer hResult. Rules are checked in the
    // order they were given.
    void FailCall(const std::string& kCall, HRESULT hResult = DDERR_GENERIC, int iCount = 1,
                  const std::string& kArgumentsContain = "");
    void ClearFailures() { m_spContext->m_kFailRules.clear(); }

    // Every live surface reports itself lost until it is restored.
    void LoseSurfaces();
    const std::vector<D3D7RecordingSurface*>& GetLiveSurfaces() const { return m_spContext->m_kLiveSurfaces; }
    D3D7RecordingSurface* FindSurface(const std::string& kName) const;
    int GetLiveDirectDrawCount() const { return m_spContext->m_iLiveDirectDraws; }
    // DirectDraw objects, surfaces, palettes, clippers, Direct3D objects, devices and vertex
    // buffers not yet released.
    int GetLiveObjectCount() const { return m_spContext->m_iLiveObjects; }

private:
    D3D7RecordingContextPtr m_spContext;
};

// Installs a driver for the life of a scope.
class D3D7ScopedDriver {
public:
    explicit D3D7ScopedDriver(D3D7Driver* pkDriver) { D3D7InstallDriver(pkDriver); }
    ~D3D7ScopedDriver() { D3D7InstallDriver(nullptr); }
    D3D7ScopedDriver(const D3D7ScopedDriver&) = delete;
    D3D7ScopedDriver& operator=(const D3D7ScopedDriver&) = delete;
};
