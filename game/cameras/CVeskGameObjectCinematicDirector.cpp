#include "game/cameras/CVeskGameObjectCinematicDirector.h"

CVeskGameObjectCinematicDirector::~CVeskGameObjectCinematicDirector() = default;

void CVeskGameObjectCinematicDirector::SelectPhase(const char* pcPhase) {
    m_kPhase = VeskString(pcPhase ? pcPhase : "");
    m_iPhaseState = PHASE_RUNNING;
    ++m_iSelectCount;
}

void CVeskGameObjectCinematicDirector::SelectNextController() { m_iPhaseState = PHASE_FINISHED; }
