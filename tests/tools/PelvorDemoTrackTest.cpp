// The demo track the generator writes: its scene file loads back into a race level whose
// visibility manager finds the ring of chunks, the road pieces, waypoints, delimiter, landmark and
// batches, and culls most of the ring away from a camera on the road.
#include <gtest/gtest.h>

#include <string>

#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/track/CVeskRaceChunkDelimiterType.h"
#include "game/track/CVeskWaypointSystem.h"
#include "tests/Libraries/SgSDK/support/RecordingRenderer.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"
#include "tests/game/track/TrackSceneFixtures.h"
#include "tools/demodata/PelvorDemoData.h"
#include "tools/demodata/PelvorDemoTrack.h"

namespace {

class PelvorDemoTrackTest : public RaceTrackLevelTest {
protected:
    // The generated scene written as a scene file and read back, as the program reads it.
    SgPointer<SgNode> LoadedScene() {
        SgSceneFileWriter kWriter;
        kWriter.AddTopLevelObject(PelvorDemoData::BuildDemoTrackScene());
        SgStream kStream;
        if (!SgLoadSceneBytes(kStream, kWriter.Write()) || kStream.GetTopLevelObjectCount() != 1) return nullptr;
        return SgDynamicCast<SgNode>(kStream.GetTopLevelObjectAt(0));
    }
};

}  // namespace

TEST_F(PelvorDemoTrackTest, TheGeneratedTrackLoadsBackIntoARaceLevel) {
    SgPointer<SgNode> spRoot = LoadedScene();
    ASSERT_NE(spRoot, nullptr);
    EXPECT_STREQ(spRoot->GetName(), PelvorDemoData::kTrackRootName);
    m_spLevel->RegisterObjectType(new CVeskRaceChunkDelimiterType);
    RaceTrack kTrack(0, 1.0f);
    kTrack.m_spRoot = spRoot;
    Load(kTrack, PelvorDemoData::DemoTrackIniText().c_str());
    m_spManager->Finish();

    CVeskRaceChunkSystem* pkSystem = System();
    ASSERT_EQ(pkSystem->GetChunkCount(), PelvorDemoData::kTrackChunks);
    EXPECT_EQ(pkSystem->GetChunkListVersion(), -4);
    for (int i = 0; i < pkSystem->GetChunkCount(); ++i) {
        const CVeskRaceChunk* pkChunk = pkSystem->GetChunk(i);
        EXPECT_EQ(pkChunk->m_kRoadNodes.GetCount(), 1) << i;
        ASSERT_NE(pkChunk->m_spColors.Get(), nullptr) << i;
        EXPECT_EQ(pkChunk->m_spColors->m_kSamples.GetCount(), 3) << i;
        EXPECT_EQ(pkChunk->m_kWaypoints.GetCount(), PelvorDemoData::kWaypointsPerChunk) << i;
        EXPECT_EQ(pkChunk->m_iLookAheadCount, 6) << i;
        EXPECT_EQ(pkChunk->m_spBatchMgr->GetIndex(), i / PelvorDemoData::kCombineChunks) << i;
        // Road and grass: two textures per manager.
        EXPECT_EQ(pkChunk->m_spBatchMgr->GetBatchCount(), 2) << i;
    }
    EXPECT_EQ(m_spLevel->GetWaypointSystem()->GetWaypointCount(), PelvorDemoData::kTrackChunks * PelvorDemoData::kWaypointsPerChunk);
    ASSERT_NE(pkSystem->GetChunk(0)->m_pkDelimiter, nullptr);
    EXPECT_EQ(pkSystem->GetChunk(0)->m_fCameraCeiling, 40.0f);
    ASSERT_EQ(pkSystem->GetLandmarkCount(), 2);
    EXPECT_STREQ(pkSystem->GetLandmark(0).m_spNode->GetName(), PelvorDemoData::kLandmarkName);
    // The ground around the ring's grass is shown from every chunk, and reaches the floor's edges.
    const CVeskRaceLandmark& kGround = pkSystem->GetLandmark(1);
    EXPECT_STREQ(kGround.m_spNode->GetName(), PelvorDemoData::kGroundName);
    for (int i = 0; i < PelvorDemoData::kTrackChunks; ++i) EXPECT_TRUE(kGround.InRange(i)) << i;
    EXPECT_GE(kGround.m_spNode->GetWorldBound().m_fRadius, PelvorDemoData::kFloorHalfSize);
    // The road's grey under the centre line of a chunk, from the road node's vertex colours.
    SgColorA kColor;
    EXPECT_EQ(pkSystem->SampleTrackColor(PelvorDemoData::TrackPoint(5.3f), &kColor, nullptr, nullptr, -1), 5);
    EXPECT_GT(kColor.r, 0.6f);

    // On the road in chunk 2, looking along it: the far side of the ring is hidden, and the batch
    // pass draws fewer triangles than the track holds.
    SgPointer<RecordingRenderer> spRenderer = new RecordingRenderer;
    SgPoint3 kAhead = PelvorDemoData::TrackPoint(2.6f) - PelvorDemoData::TrackPoint(2.4f);
    SgPointer<SgCamera> spCamera = MakeCamera(PelvorDemoData::TrackPoint(2.4f) + SgPoint3(0, 0, 4), kAhead);
    spCamera->SetRenderer(spRenderer);
    Cull(spCamera);
    EXPECT_TRUE(pkSystem->GetChunk(14)->m_bHidden);
    EXPECT_FALSE(pkSystem->GetChunk(3)->m_bHidden);
    pkSystem->RenderBatches(spCamera);
    EXPECT_GT(pkSystem->GetBatchStatistics().m_iTriangles, 0);
    EXPECT_LT(pkSystem->GetBatchStatistics().m_iTriangles, PelvorDemoData::kTrackTriangles);
}

TEST(PelvorDemoTrack, TheTrackIniHasTheSectionsTheRaceReads) {
    CVeskRCPtr<CVeskIniFile> spIni = new CVeskIniFakeFile("demotrack", PelvorDemoData::DemoTrackIniText().c_str());
    for (const char* pcSection : {"ChunkSystem", "WaypointSystem", "TimeOfDaySettings", "SkyBox", "Fog", "Sun", "MorphColor"})
        EXPECT_NE(spIni->FindSection(pcSection), nullptr) << pcSection;
    EXPECT_TRUE(spIni->FindSection("MorphColor")->FindEntry("Use"));
    EXPECT_TRUE(spIni->FindSection("MorphColor")->FindEntry("CurrentValue"));
    EXPECT_STREQ(spIni->FindSection("Sun")->GetString("SpecularMapPath", "").GetText(), PelvorDemoData::kSpecularMapPath);
    CVeskRCPtr<CVeskIniFile> spMaterials = new CVeskIniFakeFile("material", PelvorDemoData::DemoMaterialIniText().c_str());
    EXPECT_NE(spMaterials->FindSection("material1"), nullptr);
    EXPECT_NE(spMaterials->FindSection("material2"), nullptr);
}

// Each time of day's [SkyBox] names a sky the data set holds; its dome's top is bright blue by
// day, darker in the evening and near black at night.
TEST_F(PelvorDemoTrackTest, EachTimeOfDayNamesASkyOfItsOwnLight) {
    ASSERT_TRUE(PelvorDemoData::WriteAll(game));
    CVeskRCPtr<CVeskIniFile> spIni =
        new CVeskIniFakeFile("demotrack", ReadWholeFile(game + "/" + PelvorDemoData::kTrackIniPath).c_str());
    const struct {
        const char* pcSection;
        float fMin;
        float fMax;
    } kCases[] = {{"SkyBox", 0.5f, 1.0f}, {"SkyBox2", 0.5f, 1.0f}, {"SkyBox3", 0.2f, 0.5f}, {"SkyBox4", 0.0f, 0.1f}};
    for (const auto& kCase : kCases) {
        SCOPED_TRACE(kCase.pcSection);
        CVeskIniSection* pkSection = spIni->FindSection(kCase.pcSection);
        ASSERT_NE(pkSection, nullptr);
        const std::string kFile = pkSection->GetString("SkyBoxFileName", "").GetText();
        SgStream kStream;
        ASSERT_TRUE(SgLoadSceneBytes(kStream, ReadWholeFile(game + "/data/vrf/" + kFile))) << kFile;
        ASSERT_EQ(kStream.GetTopLevelObjectCount(), 1u);
        auto* pkRoot = SgDynamicCast<SgNode>(kStream.GetTopLevelObjectAt(0));
        ASSERT_NE(pkRoot, nullptr);
        auto* pkDome = SgDynamicCast<SgNode>(pkRoot->GetObjectByName("SkyDome"));
        ASSERT_NE(pkDome, nullptr);
        auto* pkBox = SgDynamicCast<SgTriShape>(pkDome->GetAt(0));
        ASSERT_NE(pkBox, nullptr);
        ASSERT_NE(pkBox->GetColors(), nullptr);
        const SgColorA& kTop = pkBox->GetColors()[0];
        const float fLight = (kTop.r + kTop.g + kTop.b) / 3.0f;
        EXPECT_GE(fLight, kCase.fMin) << kFile;
        EXPECT_LE(fLight, kCase.fMax) << kFile;
    }
}

TEST_F(PelvorDemoTrackTest, TheDataSetHoldsTheTrackFilesAndItsIniStartsTheGameNotTheTrackView) {
    ASSERT_TRUE(PelvorDemoData::WriteAll(game));
    for (const char* pcPath : {PelvorDemoData::kTrackScenePath, PelvorDemoData::kTrackIniPath, PelvorDemoData::kMaterialIniPath,
                               PelvorDemoData::kRoadTexturePath, PelvorDemoData::kGrassTexturePath,
                               PelvorDemoData::kSpecularMapPath, PelvorDemoData::kSkyScenePath,
                               PelvorDemoData::kPropsScenePath, PelvorDemoData::kCoronaTexturePath})
        EXPECT_FALSE(ReadWholeFile(game + "/" + pcPath).empty()) << pcPath;
    CVeskRCPtr<CVeskIniFile> spApplicationIni;
    CVeskIniFileSystem::OpenRef(spApplicationIni, "Pelvor.ini");
    ASSERT_TRUE(spApplicationIni.Get());
    VeskString kView;
    spApplicationIni->GetString(kView, "Demo", "View", "");
    EXPECT_STREQ(kView.GetText(), "") << "the view tests name it in their own INI";
    EXPECT_EQ(std::string(PelvorDemoData::kTrackName) + ".opt.vrf", PelvorDemoData::kTrackScenePath);
    EXPECT_EQ(std::string(PelvorDemoData::kTrackName) + ".ini", PelvorDemoData::kTrackIniPath);
    // The road's texture keeps its alpha channel (32 bits), the grass's has none.
    EXPECT_EQ(static_cast<uint8_t>(ReadWholeFile(game + "/" + PelvorDemoData::kRoadTexturePath)[16]), 32);
    EXPECT_EQ(static_cast<uint8_t>(ReadWholeFile(game + "/" + PelvorDemoData::kGrassTexturePath)[16]), 24);
}
