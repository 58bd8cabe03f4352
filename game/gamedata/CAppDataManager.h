#pragma once
// The game's data: for now only the current play mode, which the race's objects read. The fixed
// database and the saved progress come with the game data's own classes.
#include <cstdint>

class CAppDataManager {
public:
    // The game's one data manager.
    static CAppDataManager& Get();

    // AppDataType::PlayMode.
    int32_t GetPlayMode() const { return m_iPlayMode; }
    void SetPlayMode(int32_t iPlayMode) { m_iPlayMode = iPlayMode; }

private:
    int32_t m_iPlayMode = 0;
};
