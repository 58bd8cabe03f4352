/*
 * Keeps one global stack of the file names being read, which the two scope classes push and pop in
 * nested order, together with a count of nested sequence files.
 */
#include "Libraries/SgSDK/animation/SgSequenceLoadState.h"

#include "Libraries/SgSDK/core/SgTStringMap.h"

namespace {
constinit SgSequenceLoadState g_kSequenceLoadState;
}  // namespace

SgSequenceLoadState& SgSequenceLoadState::Get() { return g_kSequenceLoadState; }

void SgSequenceLoadState::ResetForTests() { g_kSequenceLoadState = SgSequenceLoadState(); }

bool SgSequenceLoadState::IsOpen(const char* pcFileName) const {
    if (!pcFileName) return false;
    // Searches the whole stack, scene files and sequence files alike, using path-style name
    // comparison.
    for (unsigned int i = 0; i < m_uiOpenFiles; ++i) {
        if (SgStringMapKeysEqual(m_apcOpenFiles[i], pcFileName, SG_STRINGMAP_PATH)) return true;
    }
    return false;
}

bool SgSequenceLoadState::Push(const char* pcFileName) {
    // The stack holds 2 * 8 + 2 = 18 names, and a full stack refuses the push.
    if (m_uiOpenFiles >= MAX_OPEN_FILES) return false;
    m_apcOpenFiles[m_uiOpenFiles++] = pcFileName;
    return true;
}

void SgSequenceLoadState::Pop() {
    if (m_uiOpenFiles) m_apcOpenFiles[--m_uiOpenFiles] = nullptr;
}

SgSequenceLoadState::SceneScope::SceneScope(const char* pcFileName) {
    SgSequenceLoadState& kState = Get();
    if (!pcFileName || !*pcFileName) return;
    // A scene already on top is not pushed again, so re-entering it uses no slot and its
    // destructor pops nothing.
    if (kState.m_uiOpenFiles &&
        SgStringMapKeysEqual(kState.m_apcOpenFiles[kState.m_uiOpenFiles - 1], pcFileName, SG_STRINGMAP_PATH)) {
        return;
    }
    m_bEntered = kState.Push(pcFileName);
}

SgSequenceLoadState::SceneScope::~SceneScope() {
    if (m_bEntered) Get().Pop();
}

SgSequenceLoadState::SequenceScope::SequenceScope(const char* pcFileName) {
    SgSequenceLoadState& kState = Get();
    // Unlike a scene, a sequence file found anywhere on the stack is refused, which stops a file
    // from naming itself through other files.
    if (!pcFileName || kState.m_uiNestedDepth >= MAX_NESTED_FILES || kState.IsOpen(pcFileName)) return;
    if (!kState.Push(pcFileName)) return;
    ++kState.m_uiNestedDepth;
    m_bEntered = true;
}

SgSequenceLoadState::SequenceScope::~SequenceScope() {
    if (!m_bEntered) return;
    SgSequenceLoadState& kState = Get();
    --kState.m_uiNestedDepth;
    kState.Pop();
}
