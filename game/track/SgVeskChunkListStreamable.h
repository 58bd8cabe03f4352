#pragma once
// The chunk definitions of a race track in its scene file: each chunk's start point and its
// scenery colour samples. The chunk system finds the object named "ChunkDefList" after loading.
//
// Record after the scene-object record: a head word, negative for the version V with the count
// following, else the count itself (V = -1); per definition the start point, from V = -2 on a
// sample count and the samples (x, y, z as int16, r, g, b as bytes, from V = -4 on a flag byte;
// positions relative to the start from V = -3 on). Saving always writes version -4.
#include <cstdint>

#include "Libraries/SgSDK/core/SgAVObject.h"
#include "Libraries/SgSDK/core/SgPoint3.h"
#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "game/track/CChunkColorList.h"

struct CVeskChunkDef {
    int32_t m_iIndex = 0;
    SgPoint3 m_kStart;
    CVeskRCPtr<CChunkColorList> m_spColors;
};

class SgVeskChunkListStreamable : public SgAVObject {
    SG_DECLARE_RTTI
public:
    static constexpr int32_t SAVE_VERSION = -4;
    // The version word of a list written without one.
    static constexpr int32_t NO_VERSION = -1;

    SgVeskChunkListStreamable() = default;
    ~SgVeskChunkListStreamable() override;

    static SgObject* CreateObject();
    // A negative count, or one the rest of the file cannot hold, fails the load as damaged.
    void LoadBinary(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;

    CVeskArray<CVeskChunkDef>& GetDefinitions() { return m_kDefinitions; }
    int32_t GetVersion() const { return m_iVersion; }
    void SetVersion(int32_t iVersion) { m_iVersion = iVersion; }

private:
    CVeskArray<CVeskChunkDef> m_kDefinitions;
    int32_t m_iVersion = NO_VERSION;
};
