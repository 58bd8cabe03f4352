#pragma once
// What the recording device's objects share: the adapter table they answer from, the log of
// every call with its arguments, the failures a test asked for, and the live surfaces (so that a
// test can make them all lost). The recorder and every object it made hold it, so objects that
// outlive the recorder still work.
#include <memory>
#include <string>
#include <vector>

#include "platform/d3d7/D3D7AdapterTable.h"

class D3D7RecordingSurface;

class D3D7RecordingContext {
public:
    explicit D3D7RecordingContext(const D3D7AdapterTable& kTable) : m_kTable(kTable) {}

    // A new object name: the kind followed by a number counted per kind ("surface3").
    std::string NameObject(const char* szKind);
    // Appends "object.Method(arguments)" to the log and answers the failure a rule asks for,
    // else DD_OK.
    HRESULT Record(const std::string& kObject, const char* szMethod, const std::string& kArguments);
    // printf-style formatting for log arguments.
    static std::string Format(const char* szFormat, ...) __attribute__((format(printf, 1, 2)));
    static std::string FormatRect(const RECT* pRect);

    struct FailRule {
        // "Method" or "object.Method".
        std::string m_kCall;
        HRESULT m_hResult = DDERR_GENERIC;
        // Calls still to fail; negative: every call.
        int m_iCount = 1;
        // Only calls whose argument text contains this.
        std::string m_kArgumentsContain;
    };

    D3D7AdapterTable m_kTable;
    std::vector<std::string> m_kLog;
    std::vector<FailRule> m_kFailRules;
    std::vector<D3D7RecordingSurface*> m_kLiveSurfaces;
    int m_iLiveDirectDraws = 0;
    int m_iLiveObjects = 0;
    // Bytes of video-memory textures per adapter (index of the table's adapter list).
    std::vector<uint32_t> m_kTextureMemoryUsed;

    uint32_t& TextureMemoryUsed(size_t uiAdapter) {
        if (m_kTextureMemoryUsed.size() <= uiAdapter) m_kTextureMemoryUsed.resize(uiAdapter + 1, 0);
        return m_kTextureMemoryUsed[uiAdapter];
    }

private:
    std::vector<std::pair<std::string, int>> m_kNameCounters;
};

using D3D7RecordingContextPtr = std::shared_ptr<D3D7RecordingContext>;

// What every object of the recording device shares: its context, its name in the log, its place
// in the count of live objects, and a logged Release.
template <class Interface>
class D3D7RecordedObject : public Interface {
public:
    const std::string& GetName() const { return m_kName; }

    uint32_t Release() override {
        m_spContext->Record(m_kName, "Release", std::to_string(this->GetRefCount() - 1));
        return Interface::Release();
    }

protected:
    D3D7RecordedObject(const D3D7RecordingContextPtr& spContext, const char* szKind)
        : m_spContext(spContext), m_kName(spContext->NameObject(szKind)) {
        ++m_spContext->m_iLiveObjects;
    }
    ~D3D7RecordedObject() override { --m_spContext->m_iLiveObjects; }

    HRESULT Record(const char* szMethod, const std::string& kArguments) {
        return m_spContext->Record(m_kName, szMethod, kArguments);
    }

    D3D7RecordingContextPtr m_spContext;
    std::string m_kName;
};
