#pragma once
// A state that runs numbered phases 0 to 4, each made by its factory, and moves between them by
// the finished flag and result of the current phase:
//   0 finished: result 0 goes to phase 1, any other result finishes this state;
//   1 finished: result 0 goes to phase 4, result 1 to phase 2;
//   2 finished: phase 3;
//   3 (finished or not; its result alone decides): 0 goes to phase 4, 1 to phase 2, 2 to phase 1;
//   4 finished: this state finishes.
// A new phase starts at once and first updates in the next frame.
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/app/CAppState.h"

class CAppStateApplication : public CAppState {
public:
    static constexpr int kPhaseCount = 5;

    CAppStateApplication(const char* pcName, int iNumber) : CAppState(pcName, iNumber) {}
    ~CAppStateApplication() override;

    // Each returns a new state numbered with the phase, or null; here a CAppStateNull.
    virtual CVeskRCPtr<CAppState> CreatePhase0(int iPhase);
    virtual CVeskRCPtr<CAppState> CreatePhase1(int iPhase);
    virtual CVeskRCPtr<CAppState> CreatePhase2(int iPhase);
    virtual CVeskRCPtr<CAppState> CreatePhase3(int iPhase);
    virtual CVeskRCPtr<CAppState> CreatePhase4(int iPhase);

    void Enter() override;
    void Leave() override;
    void Update() override;

    // The phase's state becomes the child; numbers outside 0 to 4 do nothing.
    void GoToPhase(int iPhase);
};
