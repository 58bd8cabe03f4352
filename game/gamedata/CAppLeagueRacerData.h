#pragma once
// One racer of the league run: sixteen values that the menus fill, read and written through their
// names. The player id, car, colour, controller, turbo amount, role and grid position become the
// race's player info; the skill, the points and the standing are the league windows'.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskObject.h"

class CAppLeagueRacerData : public CVeskObjectNoCopy {
public:
    static constexpr int kValueCount = 16;

    // Held in value order; nothing outside reads a value by its number.
    int32_t m_aiValues[kValueCount] = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0};

    // 1 and 2 the human players, from 3 the computer racers.
    int32_t GetPlayerId() const { return m_aiValues[kPlayerId]; }
    void SetPlayerId(int32_t iId) { m_aiValues[kPlayerId] = iId; }
    int32_t GetCarId() const { return m_aiValues[kCarId]; }
    void SetCarId(int32_t iId) { m_aiValues[kCarId] = iId; }
    // 0..3.
    int32_t GetColor() const { return m_aiValues[kColor]; }
    void SetColor(int32_t iColor) { m_aiValues[kColor] = iColor; }
    int32_t GetController() const { return m_aiValues[kController]; }
    void SetController(int32_t iController) { m_aiValues[kController] = iController; }
    // The computer racer's skill: 1 to 4 name a difficulty.
    int32_t GetSkill() const { return m_aiValues[kSkill]; }
    void SetSkill(int32_t iSkill) { m_aiValues[kSkill] = iSkill; }
    // 1 at construction.
    int32_t GetTurboAmount() const { return m_aiValues[kTurboAmount]; }
    void SetTurboAmount(int32_t iAmount) { m_aiValues[kTurboAmount] = iAmount; }
    // 3 police car, 4 fugitive.
    int32_t GetRole() const { return m_aiValues[kRole]; }
    void SetRole(int32_t iRole) { m_aiValues[kRole] = iRole; }
    int32_t GetGridPosition() const { return m_aiValues[kGridPosition]; }
    void SetGridPosition(int32_t iPosition) { m_aiValues[kGridPosition] = iPosition; }
    // The league standing: the points before the last race, won in it and in all, and the rank
    // (1 at construction).
    int32_t GetPreviousPoints() const { return m_aiValues[kPreviousPoints]; }
    void SetPreviousPoints(int32_t iPoints) { m_aiValues[kPreviousPoints] = iPoints; }
    int32_t GetPointsWon() const { return m_aiValues[kPointsWon]; }
    void SetPointsWon(int32_t iPoints) { m_aiValues[kPointsWon] = iPoints; }
    int32_t GetTotalPoints() const { return m_aiValues[kTotalPoints]; }
    void SetTotalPoints(int32_t iPoints) { m_aiValues[kTotalPoints] = iPoints; }
    int32_t GetStandingRank() const { return m_aiValues[kStandingRank]; }
    void SetStandingRank(int32_t iRank) { m_aiValues[kStandingRank] = iRank; }

    // The outcome of the last race, written by the race's finish: 0 placed, 1 wrecked, 2 out of
    // time (or, for the placements the menus force, the state they give); place from 1.
    int32_t m_iResultState = 0;
    float m_fResultTime = 0.0f;
    float m_fResultBestLap = 0.0f;
    int32_t m_iResultPlace = 0;

private:
    static constexpr int kPlayerId = 0;
    static constexpr int kCarId = 1;
    static constexpr int kColor = 2;
    static constexpr int kController = 3;
    static constexpr int kSkill = 4;
    static constexpr int kTurboAmount = 5;
    static constexpr int kRole = 6;
    static constexpr int kGridPosition = 7;
    static constexpr int kPreviousPoints = 8;
    static constexpr int kPointsWon = 9;
    static constexpr int kTotalPoints = 10;
    static constexpr int kStandingRank = 11;
};
