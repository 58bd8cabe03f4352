#pragma once
// Process-wide state of the geometry classes, kept in one place so that tests can reset it: the
// counter that gives every model data object its identity, and the effect state that the last
// geometry stored during an effects update, which equal states are replaced by; and where the
// strip walk found the last triangle asked for.
class SgDynamicEffectState;

// Where the last strip triangle asked for was found. Identity 0 is never given to data.
struct SgStripWalk {
    unsigned long long m_ullDataID = 0;
    unsigned int m_uiTriangle = 0;
    unsigned int m_uiStrip = 0;
    unsigned int m_uiPosition = 0;
    unsigned int m_uiFirstEntry = 0;
};

struct SgGeometryState {
    // 64-bit, so that an identity is never handed out twice in a run: renderers key their copies
    // of model data on it.
    unsigned long long m_ullNextDataID = 1;
    // Holds one reference while set.
    SgDynamicEffectState* m_pkLastEffectState = nullptr;
    SgStripWalk m_kStripWalk;

    static SgGeometryState& Get();
    // Releases the last stored effect state.
    static void ClearLastEffectState();
    // Back to the state of a fresh run.
    static void ResetForTests();
};
