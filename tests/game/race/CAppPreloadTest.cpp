// The race's preload handler: each destination fills its cache, destinations match in any letter
// case, anything it cannot load or does not know is counted, and files are found by the kind of
// their folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "game/race/CAppPreload.h"
#include "shell/CVeskSgScene.h"
#include "tests/game/objects/GameObjectTestKinds.h"
#include "tests/game/race/RaceControllerFixture.h"
#include "tools/demodata/TgaImageBytes.h"

namespace {

class CAppPreloadTest : public RaceControllerTest {
protected:
    void SetUp() override {
        RaceControllerTest::SetUp();
        Write("data/ini/shared.ini", "[Shared]\nValue=1\n");
        Write("data/ini/other.ini", "[Other]\nValue=2\n");
        // A file whose top object has no name: the whole file is what the list asks for.
        SgPointer<SgNode> spBox = new SgNode;
        spBox->AttachChild(MakeNode("part"));
        WriteScene("data/vrf/box.vrf", {spBox});
        Write("data/bitmaps/road.tga", TgaImageBytes(4, 4, 24, std::vector<uint32_t>(16, 0x808080FFu)));
        Write("data/ini/PreLoad.INI",
              "[Batch0]\nDestination=INIRawText\nDefaultFolder=Ini\n0=shared.ini\n"
              "[Batch1]\nDestination=inirawtext\n0=other.ini, Ini\n"
              "[Batch2]\nDestination=PhysicsGeomCache\nDefaultFolder=vrf\n0=box.vrf, , 5\n1=missing.vrf\n"
              "[Batch3]\nDestination=MiscVrfCache\n0=box.vrf, vrf\n"
              "[Batch4]\nDestination=TextureCache\n0=road.tga, Bitmaps\n1=nothing.tga, Bitmaps\n"
              "[Batch5]\nDestination=Elsewhere\n0=shared.ini, Ini\n");
    }
    // The cache entries of the file under the key: one more entry when the key is new.
    static int EntriesAfterAsking(CVeskSgGeometryCache* pkCache, const char* pcKey) {
        SgPointer<SgNode> spNode;
        pkCache->GetObject(CVeskSgApplication::DataPath("vrf", "box.vrf").GetText(), nullptr,
                           VESK_ROOT_OBJECT_NAME.GetText(), spNode, pcKey, false);
        return pkCache->GetEntryCount();
    }
};

}  // namespace

TEST_F(CAppPreloadTest, EachDestinationFillsItsCacheAndWhatCannotBeLoadedIsCounted) {
    Start();
    CVeskRCPtr<CVeskSgGeometryCache> spPhysics = new CVeskSgGeometryCache(false, false);
    CVeskRCPtr<CVeskSgGeometryCache> spScenes = new CVeskSgGeometryCache(false, false);
    CVeskRCPtr<CVeskSgTextureCache> spTextures = new CVeskSgTextureCache;
    {
        CAppPreload kPreload(spPhysics.Get(), spScenes.Get(), spTextures.Get());
        // The missing scene file and the unknown destination; the missing texture is not checked.
        EXPECT_EQ(kPreload.Run(CVeskSgApplication::DataPath("Ini", "PreLoad.INI").GetText()), 2);
    }
    CVeskIniFileSystem* pkInis = CVeskIniFileSystem::GetDefault();
    EXPECT_NE(pkInis->FindKeptText(CVeskSgApplication::DataPath("Ini", "shared.ini")), nullptr);
    EXPECT_NE(pkInis->FindKeptText(CVeskSgApplication::DataPath("Ini", "other.ini")), nullptr);
    ASSERT_EQ(spPhysics->GetEntryCount(), 1);
    // The box is kept under the entry's parameter.
    EXPECT_EQ(EntriesAfterAsking(spPhysics.Get(), "5"), 1);
    EXPECT_EQ(EntriesAfterAsking(spPhysics.Get(), "6"), 2);
    EXPECT_EQ(spScenes->GetEntryCount(), 1);
    EXPECT_EQ(EntriesAfterAsking(spScenes.Get(), ""), 1);
    EXPECT_NE(spTextures->FindTexture(CVeskSgApplication::DataPath("Bitmaps", "road.tga").GetText()), nullptr);
}

TEST_F(CAppPreloadTest, TheControllerPreloadsIntoItsOwnCachesAndPathsFollowTheFolderKind) {
    Start();
    m_spController->Preload();
    EXPECT_EQ(m_spController->GetPhysicsGeometryCache()->GetEntryCount(), 1);
    EXPECT_EQ(m_spController->GetSceneCache()->GetEntryCount(), 1);
    EXPECT_NE(m_spController->GetTextureCache()->FindTexture(CVeskSgApplication::DataPath("Bitmaps", "road.tga").GetText()),
              nullptr);

    CAppPreload kPreload(nullptr, nullptr, nullptr);
    // A track's file lies in its track's folder.
    EXPECT_EQ(kPreload.BuildPath(VeskString("testtrack.ini"), VeskString("Tracks")), "data/tracks/test/testtrack.ini");
    EXPECT_EQ(kPreload.BuildPath(VeskString("a.ini"), VeskString("Ini")), "data/ini/a.ini");
    // Without caches every scene entry fails, and nothing else breaks.
    int iFailures = 0;
    for (const char* pcDestination : {"PhysicsGeomCache", "MiscVrfCache", "TextureCache"})
        kPreload.PreloadFile(VeskString("data/vrf/box.vrf"), VeskString(pcDestination), VeskString(""), iFailures);
    EXPECT_EQ(iFailures, 2);
}
