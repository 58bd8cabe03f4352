#pragma once
// Process-wide state of the geometry classes, kept in one place so that tests can reset it: the
// counter that gives every model data object its identity, and the effect state that the last
// geometry stored during an effects update, which equal states are replaced by.
class SgDynamicEffectState;

struct SgGeometryState {
    // 64-bit, so that an identity is never handed out twice in a run: renderers key their copies
    // of model data on it.
    unsigned long long m_ullNextDataID = 1;
    // Holds one reference while set.
    SgDynamicEffectState* m_pkLastEffectState = nullptr;

    static SgGeometryState& Get();
    // Releases the last stored effect state.
    static void ClearLastEffectState();
    // Back to the state of a fresh run.
    static void ResetForTests();
};
