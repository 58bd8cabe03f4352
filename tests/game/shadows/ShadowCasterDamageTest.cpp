// A damaged "shadow.vrf" caster file: cut short, words overwritten with huge counts and with
// coordinates that are not numbers or infinite, bytes flipped at fixed seeds. The shadow volume
// must either take the file's hulls or fall back to its stand-in box, and then cast its shadow
// without reading out of bounds (the sanitizer build reports any that does).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/shadows/CVeskSgDynamicShadowVolume.h"
#include "shell/CShadowSkinTriangles.h"
#include "tests/game/shadows/ShadowTestSupport.h"
#include "tests/shell/SceneTestSupport.h"
#include "tests/support/ByteDamage.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace {

constexpr const char* kCasterFile = "data/vrf/shadow.vrf";

class ShadowCasterDamageTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(m_kRoots.Game() + "/data/vrf");
        // Two shapes: a box and a strip of loose triangles, each becoming a hull.
        SgPointer<SgNode> spScene =
            MakeNode("Scene", nullptr,
                     {MakeNode("ShadowNode", nullptr,
                               {CVeskSgDynamicShadowVolume::MakeBoxShape({10, 10, 1}, {0, 0, 20}),
                                MakeTriangles("Loose", 4, 2.0f)})});
        WriteSceneFile(m_kRoots, kCasterFile, {spScene});
        m_kValid = ReadWholeFile(m_kRoots.Game() + "/" + kCasterFile);
        CShadowSkinTriangles* pkList = m_kScene.m_spVizMgr->AddList();
        m_kScene.m_spVizMgr->AddGrid(pkList, -30, -30, 30, 30, -5, 4);
    }

    // The volume made from the bytes as the caster file, then one frame of its shadow; the height
    // of the caster shape's centre (the stand-in box's is 10).
    float CastFrom(const std::string& kBytes) {
        EXPECT_TRUE(WriteWholeFile(m_kRoots.Game() + "/" + kCasterFile, kBytes));
        CVeskSgDynamicShadowVolume kVolume("shadow.vrf", "ShadowNode", 40.0f, 100.0f, nullptr, m_kScene.Caster());
        kVolume.Attach(m_kScene.m_spCasterNode, &m_kScene.m_kRenderer);
        SgTriShape* pkShape = kVolume.GetCasterShape();
        EXPECT_NE(pkShape, nullptr);
        if (!pkShape) return 0.0f;
        EXPECT_GT(pkShape->GetTriangleCount(), 0);
        kVolume.Tick(0.2f);
        return pkShape->GetModelData()->GetBound().m_kCenter.z;
    }

    SceneDataRoots m_kRoots;
    ShadowCasterScene m_kScene;
    std::string m_kValid;
};

}  // namespace

TEST_F(ShadowCasterDamageTest, TheDamagedCasterFileGivesItsHullsOrTheStandInBox) {
    const size_t uiBody = SgSceneFileWriter::DefaultHeaderLine(SgStream::NEWEST_VERSION).size();
    // The undamaged file gives its own hulls, not the stand-in.
    EXPECT_GT(CastFrom(m_kValid), 15.0f);
    std::vector<std::string> kVariants;
    for (size_t uiCut : ByteDamage::SpreadOffsets(0, m_kValid.size(), 20)) kVariants.push_back(m_kValid.substr(0, uiCut));
    // Counts set huge, and coordinates not a number, infinite or near the largest float.
    for (size_t uiAt : ByteDamage::SpreadOffsets(uiBody, m_kValid.size(), 20))
        for (uint32_t uiWord : {0xFFFFFFFFu, 0x7FC00000u, 0x7F800000u, 0x7F7FFFFFu})
            kVariants.push_back(ByteDamage::WithWord(m_kValid, uiAt, uiWord));
    for (uint32_t uiSeed = 1; uiSeed <= 30; ++uiSeed)
        kVariants.push_back(ByteDamage::Flipped(m_kValid, uiSeed, uiBody, m_kValid.size(), 1 + static_cast<int>(uiSeed % 3)));
    for (size_t i = 0; i < kVariants.size(); ++i) {
        SCOPED_TRACE(i);
        CastFrom(kVariants[i]);
    }
}
