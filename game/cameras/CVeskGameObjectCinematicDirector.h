#pragma once
// A camera director: it runs the camera controllers of a named phase ("Intro", "Line up",
// "Countdown", "Race", "Finish", "TotalLoss") one after another, and the race's states select its
// phases and wait for a phase to end.
//
// Until the director framework exists a director keeps only the phase selected and the state
// that phase reports: 1 running, 0 finished, 2 no controller.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/VeskString.h"

class CVeskGameObjectCinematicDirector : public CVeskRC {
public:
    enum PhaseState : int32_t { PHASE_FINISHED = 0, PHASE_RUNNING = 1, PHASE_NO_CONTROLLER = 2 };

    CVeskGameObjectCinematicDirector() = default;
    ~CVeskGameObjectCinematicDirector() override;

    // The phase's first controller becomes current; the phase runs from then on.
    void SelectPhase(const char* pcPhase);
    int32_t GetPhaseState() const { return m_iPhaseState; }
    // The phase's next controller; past the last one the phase is finished.
    void SelectNextController();

    const VeskString& GetPhaseName() const { return m_kPhase; }
    // How many phases were selected, so that phases skipped can be told from phases passed.
    int GetSelectCount() const { return m_iSelectCount; }
    void SetPhaseState(int32_t iState) { m_iPhaseState = iState; }

private:
    VeskString m_kPhase;
    int32_t m_iPhaseState = PHASE_NO_CONTROLLER;
    int m_iSelectCount = 0;
};
