#pragma once
// Process-wide state of the shell's run-time lighting effects: the two corona options of the
// application INI, read once per run, and the one occlusion probe that every level's shadow
// renderer shares, with the count of renderers using it.
class CVeskSgCoronaProbe;

struct CVeskSgEffectsState {
    // -1 until [Optimize] "CoronaRayCastAllowed" and "CoronaVisibilityPercentage" have been read;
    // later edits of the INI during the run have no effect.
    int m_iCoronaOptionsRead = -1;
    bool m_bCoronaRayCastAllowed = true;
    float m_fCoronaVisibilityPercentage = 100.0f;

    CVeskSgCoronaProbe* m_pkCoronaProbe = nullptr;
    int m_iCoronaProbeUsers = 0;

    static CVeskSgEffectsState& Get();
    // Deletes a probe a test left behind and forgets the options.
    static void ResetForTests();
};
