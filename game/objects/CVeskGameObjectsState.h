#pragma once
// Process-wide state of the game-object framework: settings of the application INI that are read
// once per run, where that INI lies, the physics group bits and the table random values.
#include <cstdint>

#include "Libraries/vesksupport2/VeskString.h"

class CVeskIniFile;

struct CVeskGameObjectsState {
    // The application INI's path when no application runs (tools, tests); a running application
    // answers for its own INI.
    VeskString m_kApplicationIniPath{"Pelvor.ini"};
    // [General] "GlobalWaypointDebugFlag", once read.
    bool m_bWaypointDebugFlagRead = false;
    int m_iWaypointDebugFlag = 0;
    // [ChunkSystem] "IgoreUnknownChunks" (so spelt in the INI), once read.
    bool m_bIgnoreUnknownChunksRead = false;
    bool m_bIgnoreUnknownChunks = true;
    // The next collision-group bits handed to player cars (CVeskGameObjectPhysics).
    uint32_t m_uiGroupBit = 0x800;
    uint32_t m_uiSecondGroupBit = 0x800;
    // [Sun] "MinVertexColorIntensity" of the last track built: vertex colours darker than this
    // get no sun specular.
    float m_fMinVertexColorIntensity = 0.5f;
    // The table random values: drawn from the shared generator on first use, then stepped through.
    static constexpr int TABLE_RANDOM_SIZE = 23;
    bool m_bTableRandomFilled = false;
    int m_iTableRandomIndex = -1;
    int m_iTableRandomValue = 0;
    int m_aiTableRandom[TABLE_RANDOM_SIZE] = {};

    static CVeskGameObjectsState& Get();
    static void ResetForTests();
    // The application INI from the INI cache (no reference added).
    static CVeskIniFile* GetApplicationIni();
};
