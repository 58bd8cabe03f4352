/*
 * Implements the context's per-kind object naming, its logging with fail-rule matching, and the
 * text formatting of log arguments.
 */
#include "platform/d3d7/D3D7RecordingContext.h"

#include <cstdarg>
#include <cstdio>

// A linear list of per-kind counters: the third "surface" becomes "surface3". Counters never
// reset, so names stay unique for the context's life.
std::string D3D7RecordingContext::NameObject(const char* szKind) {
    for (auto& rkCounter : m_kNameCounters) {
        if (rkCounter.first == szKind) return szKind + std::to_string(++rkCounter.second);
    }
    m_kNameCounters.emplace_back(szKind, 1);
    return std::string(szKind) + "1";
}

HRESULT D3D7RecordingContext::Record(const std::string& kObject, const char* szMethod,
                                     const std::string& kArguments) {
    // The line is logged before any rule is checked, so failed calls still appear.
    m_kLog.push_back(kObject + "." + szMethod + "(" + kArguments + ")");
    const std::string kQualified = kObject + "." + szMethod;
    for (FailRule& rkRule : m_kFailRules) {
        if (rkRule.m_iCount == 0) continue;
        // A rule matches the bare method or "object.Method": "Blt" hits every surface,
        // "surface3.Blt" only that one.
        if (rkRule.m_kCall != szMethod && rkRule.m_kCall != kQualified) continue;
        if (!rkRule.m_kArgumentsContain.empty() && kArguments.find(rkRule.m_kArgumentsContain) == std::string::npos)
            continue;
        // Negative counts are never decremented, so such a rule fails every matching call. The
        // first matching rule alone decides the result.
        if (rkRule.m_iCount > 0) --rkRule.m_iCount;
        return rkRule.m_hResult;
    }
    return DD_OK;
}

std::string D3D7RecordingContext::Format(const char* szFormat, ...) {
    char acBuffer[512];
    va_list args;
    va_start(args, szFormat);
    // Text longer than 511 characters is cut short.
    std::vsnprintf(acBuffer, sizeof(acBuffer), szFormat, args);
    va_end(args);
    return acBuffer;
}

std::string D3D7RecordingContext::FormatRect(const RECT* pRect) {
    if (!pRect) return "null";
    return Format("(%d,%d,%d,%d)", pRect->left, pRect->top, pRect->right, pRect->bottom);
}
