#pragma once
// Cheats: hidden sequences of the six cheat buttons. Every pressed cheat button is offered to
// every cheat; each follows its own sequence, and the one whose sequence is completed runs its
// effect and plays "CHEATER". The unlock cheats change the saved progress in memory (the next
// save stores them); the finish cheats decide the outcome of the next race of the league run.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObject.h"

// The cheat buttons, in the order of the handler's actions.
enum AppCheatButton : int32_t {
    CHEAT_L1 = 4000,
    CHEAT_L2 = 4001,
    CHEAT_R1 = 4002,
    CHEAT_R2 = 4003,
    CHEAT_SQUARE = 4004,
    CHEAT_CIRCLE = 4005,
};

class CAppCheat : public CVeskObjectNoCopy {
public:
    static constexpr const char* kSound = "CHEATER";

    CAppCheat() = default;
    CAppCheat(const int32_t* piButtons, int iCount) { m_kSequence.Append(piButtons, iCount); }
    template <int N>
    explicit CAppCheat(const int32_t (&aiButtons)[N]) : CAppCheat(aiButtons, N) {}
    virtual ~CAppCheat() = default;

    // One matching step: a matching button advances the position and the last one runs the cheat;
    // a wrong button starts the sequence over, counting itself when it is the first button.
    void Offer(int32_t iButton);
    virtual void Execute() {}

    const CVeskArray<int32_t>& GetSequence() const { return m_kSequence; }
    int32_t GetPosition() const { return m_iPosition; }
    void SetPosition(int32_t iPosition) { m_iPosition = iPosition; }

private:
    CVeskArray<int32_t> m_kSequence;
    int32_t m_iPosition = 0;
};

// Every track and car, the movies, the reverse direction and all championships with their
// leagues completed.
class CAppCheatUnlockAllCarsAndTracks : public CAppCheat {
public:
    CAppCheatUnlockAllCarsAndTracks();
    void Execute() override;
};

class CAppCheatUnlockAllCars : public CAppCheat {
public:
    CAppCheatUnlockAllCars();
    void Execute() override;
};

// Every track and the reverse direction.
class CAppCheatUnlockAllTracks : public CAppCheat {
public:
    CAppCheatUnlockAllTracks();
    void Execute() override;
};

// The four championships open with all their leagues completed.
class CAppCheatUnlockAllChampionships : public CAppCheat {
public:
    CAppCheatUnlockAllChampionships();
    void Execute() override;
};

// As the previous one, but the last league of the last championship is left to be won.
class CAppCheatUnlockAllChampionshipsPlus : public CAppCheat {
public:
    CAppCheatUnlockAllChampionshipsPlus();
    void Execute() override;
};

// The finish cheats: the outcome (1 to 5) the next race of the league run ends with.
class CAppCheatFinish : public CAppCheat {
public:
    void Execute() override;
    int32_t GetResult() const { return m_iResult; }

protected:
    template <int N>
    CAppCheatFinish(const int32_t (&aiButtons)[N], int32_t iResult) : CAppCheat(aiButtons), m_iResult(iResult) {}

private:
    int32_t m_iResult;
};

class CAppCheatFinishFirstNoHighscore : public CAppCheatFinish {
public:
    CAppCheatFinishFirstNoHighscore();
};

class CAppCheatFinishFirstWithHighscore : public CAppCheatFinish {
public:
    CAppCheatFinishFirstWithHighscore();
};

class CAppCheatFinishLastNoHighscore : public CAppCheatFinish {
public:
    CAppCheatFinishLastNoHighscore();
};

class CAppCheatFinishLastWithHighscore : public CAppCheatFinish {
public:
    CAppCheatFinishLastWithHighscore();
};

class CAppCheatTotalLoss : public CAppCheatFinish {
public:
    CAppCheatTotalLoss();
};
