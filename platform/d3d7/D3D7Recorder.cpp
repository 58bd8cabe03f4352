/*
 * Implements the recording driver's entry points. They answer from the shared context's adapter
 * table and log each call under the object name "driver". Enumeration walks a copy of the adapter
 * list. Creation picks the adapter that matches the GUID and gives it to a new DirectDraw object
 * on the same context. The query helpers scan the log, append fail rules, and reach the context's
 * list of live surfaces.
 */
#include "platform/d3d7/D3D7Recorder.h"

#include <cstring>

#include "platform/d3d7/D3D7RecordingDirectDraw.h"
#include "platform/d3d7/D3D7RecordingSurface.h"

using Ctx = D3D7RecordingContext;

// The context is shared: every object made later holds the same pointer, so the recorder and all
// its objects see one table, one log and one set of fail rules.
D3D7Recorder::D3D7Recorder(const D3D7AdapterTable& kTable)
    : m_spContext(std::make_shared<D3D7RecordingContext>(kTable)) {}

// Any name other than the three answers false. The three flags are read from the table, so a test
// hides an entry point by clearing its flag.
bool D3D7Recorder::HasEntryPoint(const char* szName) const {
    const D3D7AdapterTable& kTable = m_spContext->m_kTable;
    if (std::strcmp(szName, "DirectDrawEnumerateExA") == 0) return kTable.m_bHasEnumerateEx;
    if (std::strcmp(szName, "DirectDrawEnumerateA") == 0) return kTable.m_bHasEnumerate;
    if (std::strcmp(szName, "DirectDrawCreateEx") == 0) return kTable.m_bHasCreateEx;
    return false;
}

// Calls back once per adapter of the table (a copy: a callback may change it) until one answers 0.
template <class Callback>
static void ForEachAdapter(const D3D7AdapterTable& kTable, Callback&& fnCallback) {
    const std::vector<D3D7AdapterEntry> kAdapters = kTable.m_kAdapters;
    for (const D3D7AdapterEntry& kAdapter : kAdapters) {
        // The GUID and strings are copied into locals because the callback receives non-const
        // pointers; it may write through them without touching the table.
        GUID kGuid = kAdapter.m_kGuid;
        std::string kDescription = kAdapter.m_kDescription;
        std::string kName = kAdapter.m_kDriverName;
        // The primary adapter is passed with a null GUID, every other adapter with its own. A
        // callback returning zero stops the walk.
        if (!fnCallback(kAdapter.m_bPrimary ? nullptr : &kGuid, kDescription.data(), kName.data())) break;
    }
}

HRESULT D3D7Recorder::DirectDrawEnumerateExA(LPDDENUMCALLBACKEXA pCallback, void* pContext, uint32_t dwFlags) {
    // The call is logged first, so it shows in the log even when it then fails; a fail rule's
    // result returns before any callback runs.
    HRESULT hr = m_spContext->Record("driver", "DirectDrawEnumerateExA", Ctx::Format("0x%x", dwFlags));
    if (FAILED(hr)) return hr;
    if (!pCallback || !m_spContext->m_kTable.m_bHasEnumerateEx) return DDERR_UNSUPPORTED;
    ForEachAdapter(m_spContext->m_kTable, [&](GUID* pGuid, char* szDescription, char* szName) {
        // The fifth callback argument is always null here.
        return pCallback(pGuid, szDescription, szName, pContext, nullptr);
    });
    // DD_OK whether or not a callback stopped the walk early.
    return DD_OK;
}

HRESULT D3D7Recorder::DirectDrawEnumerateA(LPDDENUMCALLBACKA pCallback, void* pContext) {
    HRESULT hr = m_spContext->Record("driver", "DirectDrawEnumerateA", "");
    if (FAILED(hr)) return hr;
    if (!pCallback || !m_spContext->m_kTable.m_bHasEnumerate) return DDERR_UNSUPPORTED;
    ForEachAdapter(m_spContext->m_kTable, [&](GUID* pGuid, char* szDescription, char* szName) {
        return pCallback(pGuid, szDescription, szName, pContext);
    });
    return DD_OK;
}

HRESULT D3D7Recorder::DirectDrawCreateEx(const GUID* pDriverGuid, IDirectDraw7** ppDirectDraw) {
    const auto& kAdapters = m_spContext->m_kTable.m_kAdapters;
    // The list size marks "not found". With the primary at 0 and a second adapter at 1, a null
    // GUID picks 0, adapter 1's GUID picks 1, and an unmatched GUID leaves 2.
    size_t uiAdapter = kAdapters.size();
    for (size_t i = 0; i < kAdapters.size(); ++i) {
        // A non-null GUID never selects the primary adapter, even if the primary's stored GUID
        // equals it; null selects only the primary.
        if (pDriverGuid ? (!kAdapters[i].m_bPrimary && kAdapters[i].m_kGuid == *pDriverGuid) : kAdapters[i].m_bPrimary) {
            uiAdapter = i;
            break;
        }
    }
    // The log shows the chosen index or "unknown adapter", and is written before any argument
    // check.
    HRESULT hr = m_spContext->Record("driver", "DirectDrawCreateEx",
                                     uiAdapter < kAdapters.size() ? Ctx::Format("adapter %zu", uiAdapter)
                                                                  : std::string("unknown adapter"));
    // With a non-null output pointer, it is cleared first, so every failure below leaves the
    // caller a null object.
    if (!ppDirectDraw) return DDERR_INVALIDPARAMS;
    *ppDirectDraw = nullptr;
    // A fail rule's result takes precedence over the table checks that follow.
    if (FAILED(hr)) return hr;
    if (!m_spContext->m_kTable.m_bHasCreateEx || uiAdapter >= kAdapters.size()) return DDERR_INVALIDPARAMS;
    *ppDirectDraw = new D3D7RecordingDirectDraw(m_spContext, uiAdapter);
    return DD_OK;
}

// Matching is by substring anywhere in the line, not by whole line.
std::vector<std::string> D3D7Recorder::Find(const std::string& kText) const {
    std::vector<std::string> kFound;
    for (const std::string& kLine : m_spContext->m_kLog) {
        if (kLine.find(kText) != std::string::npos) kFound.push_back(kLine);
    }
    return kFound;
}

// Gives -1 when uiStart is at or past the end. Passing a previous result plus one checks that one
// call follows another.
int D3D7Recorder::IndexOf(const std::string& kText, size_t uiStart) const {
    const auto& kLog = m_spContext->m_kLog;
    for (size_t i = uiStart; i < kLog.size(); ++i) {
        if (kLog[i].find(kText) != std::string::npos) return static_cast<int>(i);
    }
    return -1;
}

// Rules are appended, so Record tries earlier rules first; a spent rule stays in the list but no
// longer matches.
void D3D7Recorder::FailCall(const std::string& kCall, HRESULT hResult, int iCount,
                            const std::string& kArgumentsContain) {
    m_spContext->m_kFailRules.push_back({kCall, hResult, iCount, kArgumentsContain});
}

// Only surfaces in the live list at this moment are marked; surfaces created afterwards start
// unlost.
void D3D7Recorder::LoseSurfaces() {
    for (D3D7RecordingSurface* pkSurface : m_spContext->m_kLiveSurfaces) pkSurface->MakeLost();
}

// The first live surface with that exact name, or null if none has it.
D3D7RecordingSurface* D3D7Recorder::FindSurface(const std::string& kName) const {
    for (D3D7RecordingSurface* pkSurface : m_spContext->m_kLiveSurfaces) {
        if (pkSurface->GetName() == kName) return pkSurface;
    }
    return nullptr;
}
