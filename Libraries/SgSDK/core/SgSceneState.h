#pragma once
// Process-wide state of the scene graph, kept in one place so that tests can reset it: the
// class-wide switches of scene objects and the counter that numbers dynamic effects.
struct SgSceneState {
    // World velocities are derived from the parents' only when this is on; nothing in the engine
    // turns it on.
    bool m_bVelocityPropagation = false;
    // Culling asks no game object whether to draw its scene objects.
    bool m_bSkipCullingCallbacks = false;
    // The index the next dynamic effect takes: lights and texture effects are numbered from 1 in
    // creation order, and effect states are sorted by this number.
    int m_iNextEffectIndex = 1;

    static SgSceneState& Get();
    // Back to the state of a fresh run.
    static void ResetForTests();
};
