// Track chunk batching: the settings of the batch root, managers per group of chunks, batches by
// base texture, the vertex-alpha mask of the sun specular, simple and smart drawing through the
// renderer's batch calls, the sun specular turned with the camera, and effect cones on batches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Libraries/SgSDK/dx7/SgDX7TextureData.h"
#include "Libraries/SgSDK/render/SgAlphaProperty.h"
#include "Libraries/SgSDK/render/SgPixelData.h"
#include "Libraries/SgSDK/render/SgPointLight.h"
#include "Libraries/SgSDK/render/SgSourceTexture.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/objects/CVeskGameObjectsState.h"
#include "game/track/CBatchMgr.h"
#include "shell/CVeskSgNodeIni.h"
#include "tests/Libraries/SgSDK/support/RecordingRenderer.h"
#include "tests/game/track/TrackSceneFixtures.h"

namespace {

// The device data a renderer would hang on a texture, with the format the test chooses.
class FormatOnlyTextureData : public SgDX7TextureData {
public:
    // Gives the texture renderer data that has a chosen pixel format and no surface, so a test can
    // choose the device format that CBatchMgr finds, separately from the texture's own pixels.
    FormatOnlyTextureData(SgTexture* pkTexture, const SgPixelFormat& kFormat) : SgDX7TextureData(pkTexture, nullptr) {
        m_kPixelFormat = kFormat;
    }
    bool HasSurface() const override { return false; }
};

// A source texture whose device format is the one given.
SgPointer<SgSourceTexture> DeviceTexture(const SgPixelFormat& kFormat) {
    // The source pixels are always RGBA32; only the renderer data added below varies. In the
    // specular test, RGB24 therefore removes the device alpha channel while the source pixels keep
    // theirs.
    SgPointer<SgPixelData> spPixels = new SgPixelData(2, 2, SgPixelFormat::RGBA32);
    SgPointer<SgSourceTexture> spTexture = SgSourceTexture::CreateFromPixelData(spPixels, SgTexture::GetDefaultLoadOptions());
    spTexture->AddRendererData(new FormatOnlyTextureData(spTexture, kFormat));
    return spTexture;
}

// A triangle named after the manager, textured with the texture when one is given, with an
// alpha property that blends when asked.
SgTriShape* BatchShape(int iManager, const SgPoint3& kAt, SgTexture* pkTexture, const SgColorA& kColor = SgColorA(1, 1, 1, 1),
                       bool bBlend = false) {
    // The name from CBatchMgr::NAME_FORMAT carries the manager index that decides which manager
    // collects the shape. Without a texture the shape goes to the batch whose key is nullptr.
    SgTriShape* pkShape = TriangleAt(kAt, 1.0f, kColor);
    pkShape->SetName(VeskString::Format(CBatchMgr::NAME_FORMAT, iManager).GetText());
    if (pkTexture) {
        SgTexturingProperty* pkTexturing = new SgTexturingProperty;
        pkTexturing->SetBaseTexture(pkTexture);
        pkShape->AttachProperty(pkTexturing);
    }
    if (bBlend) {
        SgAlphaProperty* pkAlpha = new SgAlphaProperty;
        pkAlpha->SetAlphaBlending(true);
        pkShape->AttachProperty(pkAlpha);
    }
    return pkShape;
}

SgPointer<SgNode> BatchRoot(const char* pcText, std::initializer_list<SgAVObject*> kChildren) {
    // Update and UpdateProperties run before the root is returned, so its bounds and property
    // states are set when a CBatchMgr is built from it directly, as the specular tests do.
    SgPointer<SgNode> spRoot = MakeNode(CVeskRaceChunkSystem::BATCH_ROOT_NAME, pcText);
    for (SgAVObject* pkChild : kChildren) spRoot->AttachChild(pkChild);
    spRoot->Update(0.0f);
    spRoot->UpdateProperties();
    return spRoot;
}

int Count(const std::vector<std::string>& kLog, const std::string& kPrefix) {
    // rfind from position 0 can match only at the start, so this counts the log lines that begin
    // with the prefix.
    return static_cast<int>(std::count_if(kLog.begin(), kLog.end(), [&](const std::string& k) { return k.rfind(kPrefix, 0) == 0; }));
}

class CBatchMgrTest : public RaceTrackLevelTest {
protected:
    void TearDown() override {
        // The renderer reference is released before the base fixture tears the level down.
        m_spRenderer = nullptr;
        RaceTrackLevelTest::TearDown();
    }
    // A camera at the origin looking along x, drawing through the recording renderer.
    SgPointer<SgCamera> Camera(const SgPoint3& kDirection = SgPoint3(1, 0, 0)) {
        SgPointer<SgCamera> spCamera = MakeCamera(SgPoint3(0, 0, 0), kDirection);
        spCamera->SetRenderer(m_spRenderer);
        return spCamera;
    }
    // Adds up the geometry of every batch of one manager, so a manager that got no shapes gives 0.
    int TotalGeoms(const CBatchMgr* pkManager) const {
        int iCount = 0;
        for (int b = 0; b < pkManager->GetBatchCount(); ++b) iCount += pkManager->GetBatch(b)->GetGeomCount();
        return iCount;
    }

    SgPointer<RecordingRenderer> m_spRenderer = new RecordingRenderer;
};

// A look-ahead and look-back of 100 chunks covers every track that uses this text here; the
// longest has 10 chunks.
const char* const kAllChunksIni = "[ChunkSystem]\nLookAheadNrChunks=100\nLookBackNrChunks=100\n";

}  // namespace

// Read keeps CombineChunks within 1 to 100 and uses 4 when the value is outside that range or
// missing. It then writes the value it used back into the INI.
TEST(CChunkBatchSettings, CombineChunksOutsideOneToHundredBecomesFourInTheTextToo) {
    struct Case {
        const char* pcText;
        int iCombine;
        const char* pcWritten;
    };
    for (const Case& k : {Case{"[ChunkBatching]\nCombineChunks=0\n", 4, "CombineChunks=4"},
                          Case{"[ChunkBatching]\nCombineChunks=101\n", 4, "CombineChunks=4"},
                          Case{"[ChunkBatching]\nCombineChunks=100\n", 100, "CombineChunks=100"},
                          Case{"[ChunkBatching]\nCombineChunks=1\n", 1, "CombineChunks=1"},
                          Case{"", 4, "CombineChunks=4"}}) {
        // Each case gets a new INI because Read adds entries to the one it is given.
        CVeskRCPtr<CVeskIniFile> spIni = new CVeskIniFakeFile("batchRoot", k.pcText);
        CChunkBatchSettings kSettings;
        kSettings.Read(spIni.Get());
        EXPECT_EQ(kSettings.m_iCombineChunks, k.iCombine) << k.pcText;
        const CVeskIniSection* pkSection = spIni->FindSection("ChunkBatching");
        ASSERT_NE(pkSection, nullptr);
        ASSERT_NE(pkSection->FindEntry("CombineChunks"), nullptr);
        EXPECT_STREQ(pkSection->FindEntry("CombineChunks")->GetText(), k.pcWritten) << k.pcText;
        // Every key is added with its default.
        EXPECT_NE(pkSection->FindEntry("RenderBatchesSeparately"), nullptr);
        EXPECT_NE(pkSection->FindEntry("Stripify"), nullptr);
    }
}

TEST_F(CBatchMgrTest, TenChunksByFourUseManagersZeroOneAndTwo) {
    // Ten chunks grouped by four make managers 0, 1 and 2. The shapes are named for managers 0, 2,
    // 2 and 12.
    RaceTrack kTrack(10, 1000.0f);
    kTrack.m_spRoot->AttachChild(BatchRoot("[ChunkBatching]\nCombineChunks=4\n",
                                           {BatchShape(0, SgPoint3(5, 0, 0), nullptr), BatchShape(2, SgPoint3(6, 0, 0), nullptr),
                                            BatchShape(2, SgPoint3(7, 0, 0), nullptr), BatchShape(12, SgPoint3(8, 0, 0), nullptr)}));
    Load(kTrack, kAllChunksIni);
    // The batch root left the scene while the track was built.
    EXPECT_EQ(kTrack.m_spRoot->GetObjectByName(CVeskRaceChunkSystem::BATCH_ROOT_NAME), nullptr);
    std::vector<int> kIndices;
    for (int i = 0; i < 10; ++i) kIndices.push_back(System()->GetChunk(i)->m_spBatchMgr->GetIndex());
    // Chunk i goes to manager i / 4 by integer division: chunk 9 gives 9 / 4 = 2, so the last
    // group has only two chunks.
    EXPECT_EQ(kIndices, (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1, 2, 2}));
    // Chunks of one group share a single manager object.
    EXPECT_EQ(System()->GetChunk(0)->m_spBatchMgr.Get(), System()->GetChunk(3)->m_spBatchMgr.Get());
    // Manager 0 holds its one shape, manager 1 holds none, and manager 2 holds both shapes named
    // 2. The shape named 12 reaches none of the three.
    EXPECT_EQ(TotalGeoms(System()->GetChunk(0)->m_spBatchMgr.Get()), 1);
    EXPECT_EQ(TotalGeoms(System()->GetChunk(4)->m_spBatchMgr.Get()), 0);
    EXPECT_EQ(TotalGeoms(System()->GetChunk(9)->m_spBatchMgr.Get()), 2);
    // Finish puts the batch root back into the scene.
    m_spManager->Finish();
    EXPECT_NE(kTrack.m_spRoot->GetObjectByName(CVeskRaceChunkSystem::BATCH_ROOT_NAME), nullptr);
}

TEST_F(CBatchMgrTest, BatchesAreSortedByBaseTextureAndSpecularGeometryGetsItsBrightnessAsAlpha) {
    // Both textures come from RGBA32 pixels; only their device formats differ.
    const SgPointer<SgSourceTexture> spRgba = DeviceTexture(SgPixelFormat::RGBA32);
    const SgPointer<SgSourceTexture> spOpaque = DeviceTexture(SgPixelFormat::RGB24);
    SgTriShape* pkDark = BatchShape(0, SgPoint3(0, 0, 0), spRgba, SgColorA(0.2f, 0.2f, 0.2f, 1.0f));
    SgTriShape* pkBright = BatchShape(0, SgPoint3(10, 0, 0), spRgba, SgColorA(1.0f, 1.0f, 1.0f, 1.0f));
    SgTriShape* pkBlended = BatchShape(0, SgPoint3(20, 0, 0), spOpaque, SgColorA(1.0f, 1.0f, 1.0f, 0.5f));
    SgTriShape* pkPlain = BatchShape(0, SgPoint3(30, 0, 0), nullptr, SgColorA(1.0f, 1.0f, 1.0f, 0.5f));
    const SgPointer<SgNode> spRoot = BatchRoot(nullptr, {pkDark, pkBright, pkBlended, pkPlain});
    const SgPointer<SgTextureEffect> spSun = new SgTextureEffect;
    spSun->SetTextureType(SgTextureEffect::ENVIRONMENT_MAP);
    // This is the brightness threshold the specular mask uses: the grey of 0.2 lies below 0.5 and
    // ends with alpha 0, while white ends with alpha 1.
    CVeskGameObjectsState::Get().m_fMinVertexColorIntensity = 0.5f;

    CVeskRCPtr<CBatchMgr> spManager = new CBatchMgr(0, spRoot, spSun);
    // Three base textures (the RGBA one, the RGB one and none) give three batches, and the two
    // RGBA shapes share one of them.
    ASSERT_EQ(spManager->GetBatchCount(), 3);
    // Batches are ordered by the address of their key, so each key must lie below the next.
    for (int b = 1; b < 3; ++b)
        EXPECT_LT(reinterpret_cast<uintptr_t>(spManager->GetBatch(b - 1)->GetKey()),
                  reinterpret_cast<uintptr_t>(spManager->GetBatch(b)->GetKey()));
    // Looking up a texture the manager already holds returns that batch, which has both RGBA
    // shapes.
    EXPECT_EQ(spManager->FindOrAddBatch(spRgba)->GetGeomCount(), 2);
    // Building the batches leaves the shape's name unchanged.
    EXPECT_STREQ(pkDark->GetName(), "BatchMgr0");

    EXPECT_EQ(pkDark->GetColors()[0].a, 0.0f);
    EXPECT_NEAR(pkBright->GetColors()[1].a, 1.0f, 1e-6f);
    // A specular shape has normals afterwards; for this flat triangle they point along plus or
    // minus z.
    ASSERT_NE(pkBright->GetNormals(), nullptr);
    EXPECT_NEAR(std::fabs(pkBright->GetNormals()[0].z), 1.0f, 1e-5f);
    // No specular without a device alpha channel, nor without texturing.
    EXPECT_EQ(pkBlended->GetColors()[0].a, 0.5f);
    EXPECT_EQ(pkPlain->GetColors()[0].a, 0.5f);

    const CBatch* pkSpecular = spManager->FindOrAddBatch(spRgba);
    ASSERT_NE(pkSpecular->GetEffectState(), nullptr);
    EXPECT_EQ(pkSpecular->GetEffectState()->GetEnvironmentMap(), spSun.Get());
    // The batch for untextured shapes has no effect state and stays lit.
    EXPECT_EQ(spManager->FindOrAddBatch(nullptr)->GetEffectState(), nullptr);
    EXPECT_TRUE(spManager->FindOrAddBatch(nullptr)->m_bLit);
    // The bound encloses every geometry.
    EXPECT_GT(spManager->GetBound().m_fRadius, 15.0f);
}

TEST_F(CBatchMgrTest, BlendedAlphaTexturesAreNotLitAndGetNoSpecular) {
    const SgPointer<SgSourceTexture> spRgba = DeviceTexture(SgPixelFormat::RGBA32);
    // The shape blends with an RGBA texture. The manager is built with a null sun, so it has no
    // sun effect to attach.
    SgTriShape* pkGlass = BatchShape(3, SgPoint3(0, 0, 0), spRgba, SgColorA(1, 1, 1, 0.25f), true);
    const SgPointer<SgNode> spRoot = BatchRoot(nullptr, {pkGlass});
    CVeskRCPtr<CBatchMgr> spManager = new CBatchMgr(3, spRoot, nullptr);
    ASSERT_EQ(spManager->GetBatchCount(), 1);
    EXPECT_FALSE(spManager->GetBatch(0)->m_bLit);
    EXPECT_EQ(spManager->GetBatch(0)->GetEffectState(), nullptr);
    // The vertex alpha of 0.25 is left as it was.
    EXPECT_EQ(pkGlass->GetColors()[0].a, 0.25f);
}

TEST_F(CBatchMgrTest, SmartDrawingFlushesOncePerTextureWhereSimpleDrawingFlushesPerManager) {
    const SgPointer<SgSourceTexture> spTexture = DeviceTexture(SgPixelFormat::RGB24);
    RaceTrack kTrack(8, 1000.0f);
    // Both shapes use one texture, but eight chunks grouped by four put them in managers 0 and 1.
    kTrack.m_spRoot->AttachChild(BatchRoot("[ChunkBatching]\nCombineChunks=4\n",
                                           {BatchShape(0, SgPoint3(500, 0, 0), spTexture), BatchShape(1, SgPoint3(500, 20, 0), spTexture)}));
    Load(kTrack, kAllChunksIni);
    m_spManager->Finish();
    const SgPointer<SgCamera> spCamera = Camera();
    Cull(spCamera);
    // When RenderBatchesSeparately is not set to 0, culling hides the batch root from the scene,
    // so the batches are drawn only through RenderBatches.
    EXPECT_TRUE(System()->GetBatchRoot()->GetAppCulled());

    m_spRenderer->ClearLog();
    System()->RenderBatches(spCamera);
    std::vector<std::string> kLog = m_spRenderer->TakeLog();
    // Smart drawing sets the state and flushes once for the texture shared by both managers, then
    // draws two one-triangle shapes: 1 batch, 2 draw calls and 2 triangles.
    EXPECT_EQ(Count(kLog, "FlushBatch"), 1);
    EXPECT_EQ(Count(kLog, "SetBatchState"), 1);
    EXPECT_EQ(Count(kLog, "BatchTriShape"), 2);
    EXPECT_EQ(kLog.front(), "BeginFrame()");
    EXPECT_EQ(kLog.back(), "EndFrame()");
    EXPECT_EQ(System()->GetBatchStatistics().m_iBatches, 1);
    EXPECT_EQ(System()->GetBatchStatistics().m_iDrawCalls, 2);
    EXPECT_EQ(System()->GetBatchStatistics().m_iTriangles, 2);

    // Simple drawing goes manager by manager, so the shared texture costs one state and one flush
    // in each of them.
    System()->GetBatchSettings().m_bRenderSmart = false;
    System()->RenderBatches(spCamera);
    // TakeLog empties the log, so this count covers only the second pass; without that it would
    // read 3.
    kLog = m_spRenderer->TakeLog();
    EXPECT_EQ(Count(kLog, "FlushBatch"), 2);
    EXPECT_EQ(Count(kLog, "SetBatchState"), 2);
    EXPECT_EQ(System()->GetBatchStatistics().m_iBatches, 2);
}

TEST_F(CBatchMgrTest, BatchesOutsideTheViewOrOfHiddenChunksDrawNothing) {
    RaceTrack kTrack(8, 1000.0f);
    kTrack.m_spRoot->AttachChild(BatchRoot("[ChunkBatching]\nCombineChunks=4\n",
                                           {BatchShape(0, SgPoint3(500, 0, 0), nullptr), BatchShape(1, SgPoint3(500, 20, 0), nullptr)}));
    Load(kTrack, kAllChunksIni);
    m_spManager->Finish();
    // The camera at the origin faces -x, while the shapes lie at x = 500.
    const SgPointer<SgCamera> spAway = Camera(SgPoint3(-1, 0, 0));
    Cull(spAway);
    m_spRenderer->ClearLog();
    System()->RenderBatches(spAway);
    std::vector<std::string> kLog = m_spRenderer->TakeLog();
    EXPECT_EQ(Count(kLog, "SetBatchState"), 0);
    EXPECT_EQ(Count(kLog, "BatchTriShape"), 0);
    EXPECT_EQ(Count(kLog, "FlushBatch"), 0);
    EXPECT_EQ(System()->GetBatchStatistics().m_iBatches, 0);

    // Facing the geometry with the second group of chunks hidden: only manager 0 draws.
    const SgPointer<SgCamera> spCamera = Camera();
    Cull(spCamera);
    // Chunks 4 to 7 form manager 1's group, so hiding them leaves only manager 0 to draw.
    for (int i = 4; i < 8; ++i) System()->GetChunk(i)->SetHidden(true, -1.0f);
    // No ClearLog is needed here because the earlier TakeLog left the log empty.
    System()->RenderBatches(spCamera);
    kLog = m_spRenderer->TakeLog();
    EXPECT_EQ(Count(kLog, "BatchTriShape"), 1);
    EXPECT_EQ(Count(kLog, "FlushBatch"), 1);
}

TEST_F(CBatchMgrTest, WithoutSeparateDrawingTheVisibleChunksBatchGeometryIsShownInTheScene) {
    RaceTrack kTrack(8, 1000.0f);
    SgTriShape* pkFirst = BatchShape(0, SgPoint3(500, 0, 0), nullptr);
    SgTriShape* pkSecond = BatchShape(1, SgPoint3(500, 20, 0), nullptr);
    // RenderBatchesSeparately=0 turns the separate pass off, so the shapes stay in the scene and
    // are culled along with it.
    kTrack.m_spRoot->AttachChild(
        BatchRoot("[ChunkBatching]\nCombineChunks=4\nRenderBatchesSeparately=0\n", {pkFirst, pkSecond}));
    Load(kTrack, "[ChunkSystem]\nLookAheadNrChunks=1\nLookBackNrChunks=3\nMinimumNrChunks=2\n");
    m_spManager->Finish();
    EXPECT_FALSE(System()->IsBatchPassEnabled());
    // Along the track at chunk 0: chunks 6, 7, 0 and 1 show, so both managers do.
    Cull(MakeCamera(kTrack.Start(0.05f), SgPoint3(0, 1, 0)));
    EXPECT_FALSE(System()->GetBatchRoot()->GetAppCulled());
    EXPECT_FALSE(pkFirst->GetAppCulled());
    EXPECT_FALSE(pkSecond->GetAppCulled());
    for (int i = 4; i < 8; ++i) System()->GetChunk(i)->SetHidden(true, -1.0f);
    // All batch geometry is hidden first, and then only managers with a visible chunk are shown
    // again. Manager 0 keeps chunks 0 and 1, while every chunk of manager 1 is hidden.
    System()->HideBatchGeometry();
    System()->ShowVisibleBatchGeometry();
    EXPECT_FALSE(pkFirst->GetAppCulled());
    EXPECT_TRUE(pkSecond->GetAppCulled());
    // Prepare then leaves the batch statistics at zero and draws the scene through the camera.
    m_spRenderer->ClearLog();
    const SgPointer<SgCamera> spCamera = Camera();
    const CVeskGameFrameInfo kFrame = FrameInfo(m_spLevel.Get());
    // With the pass off, preparing the camera records no flush and counts no draw calls.
    m_spManager->PrepareCamera(spCamera, &kFrame);
    EXPECT_EQ(System()->GetBatchStatistics().m_iDrawCalls, 0);
    EXPECT_EQ(Count(m_spRenderer->Log(), "FlushBatch"), 0);
}

TEST_F(CBatchMgrTest, TheSunSpecularTurnsWithTheCamerasHeading) {
    struct Case {
        const char* pcDirection;
        SgPoint3 kR, kMinusD, kU;
    };
    // The sun matrix columns are R, minus the sun direction, and U. For direction (1, 0, 0) the
    // middle column is (-1, 0, 0); for (0, 0, 1) it is (0, 0, -1), and U turns to (-1, 0, 0).
    for (const Case& k : {Case{"1,0,0", SgPoint3(0, -1, 0), SgPoint3(-1, 0, 0), SgPoint3(0, 0, 1)},
                          Case{"0,0,1", SgPoint3(0, -1, 0), SgPoint3(0, 0, -1), SgPoint3(-1, 0, 0)}}) {
        RaceTrack kTrack(4, 1000.0f);
        Load(kTrack, std::string("[Sun]\ndirection=") + k.pcDirection + "\n");
        SgTextureEffect* pkSun = System()->GetSunEffect();
        ASSERT_NE(pkSun, nullptr);
        EXPECT_EQ(pkSun->GetTextureCoordGen(), SgTextureEffect::SPHERE_MAP);
        EXPECT_EQ(pkSun->GetTextureType(), SgTextureEffect::ENVIRONMENT_MAP);
        EXPECT_EQ(pkSun->GetRendererValue(0), 128u);
        EXPECT_EQ(pkSun->GetRendererValue(1), 1u);
        SgPoint3 kColumns[3];
        for (unsigned int c = 0; c < 3; ++c) System()->GetSunMatrix().GetCol(c, kColumns[c]);
        for (const auto& [kGot, kWant] : {std::pair{kColumns[0], k.kR}, std::pair{kColumns[1], k.kMinusD}, std::pair{kColumns[2], k.kU}}) {
            EXPECT_NEAR(kGot.x, kWant.x, 1e-6f) << k.pcDirection;
            EXPECT_NEAR(kGot.y, kWant.y, 1e-6f) << k.pcDirection;
            EXPECT_NEAR(kGot.z, kWant.z, 1e-6f) << k.pcDirection;
        }
        // Heading (0, -1) lies along R: l = 2, a half turn about z.
        System()->UpdateSunSpecular(MakeCamera(SgPoint3(0, 0, 0), SgPoint3(0, -1, 0.5f)));
        // Only x and y of the view direction (0, -1, 0.5) set the heading, and the resulting half
        // turn about z is diag(-1, -1, 1).
        const SgMatrix3 kHalfTurn(-1, 0, 0, 0, -1, 0, 0, 0, 1);
        // The expected projection is the sun matrix followed by that half turn.
        const SgMatrix3 kWant = System()->GetSunMatrix() * kHalfTurn;
        for (unsigned int r = 0; r < 3; ++r)
            for (unsigned int c = 0; c < 3; ++c)
                EXPECT_NEAR(pkSun->GetModelProjectionMatrix().GetEntry(r, c), kWant.GetEntry(r, c), 1e-5f) << r << c;
        // The manager is released before the next case loads its own track.
        m_spManager = nullptr;
        // The next case writes the track INI anew.
        CVeskIniFileSystem::DestroyDefault();
    }
}

TEST_F(CBatchMgrTest, EffectConesLightTheLitBatchesOfVisibleChunksOnly) {
    RaceTrack kTrack(8, 1000.0f);
    // Grouping by two turns the 8 chunks into managers 0 to 3. Chunk 0 belongs to manager 0 and
    // chunk 4 to manager 2, and each of these managers holds one shape.
    kTrack.m_spRoot->AttachChild(BatchRoot("[ChunkBatching]\nCombineChunks=2\n",
                                           {BatchShape(0, SgPoint3(500, 0, 0), nullptr), BatchShape(2, SgPoint3(500, 20, 0), nullptr)}));
    Load(kTrack, "[ChunkSystem]\nLookAheadNrChunks=1\nLookBackNrChunks=2\nMinimumNrChunks=1\n");
    m_spManager->Finish();
    const SgPointer<SgPointLight> spLight = new SgPointLight;
    // The holder keeps the point light that the cone hands to the batches.
    CVeskRCPtr<CVeskRC> spOwner = new CVeskConeEffectHolder(spLight);
    CVeskRCPtr<CVeskGameLevelVizMgr::CEffectCone> spCone = m_spManager->CreateEffectCone(spOwner.Get());
    const CBatch* pkFirst = System()->GetChunk(0)->m_spBatchMgr->GetBatch(0);
    const CBatch* pkSecond = System()->GetChunk(4)->m_spBatchMgr->GetBatch(0);

    // Chunks 6, 7, 0 and 1 (managers 3 and 0) show; chunk 4's manager 2 does not.
    const SgPointer<SgCamera> spCamera = MakeCamera(kTrack.Start(0.05f), Turned(SgPoint3(0, 1, 0), 0.0f));
    Cull(spCamera);
    // Chunk 4 must be hidden, so that the missing light on manager 2's batch follows from hiding
    // it.
    ASSERT_TRUE(System()->GetChunk(4)->m_bHidden);
    ASSERT_NE(pkFirst->GetEffectState(), nullptr);
    ASSERT_NE(pkFirst->GetEffectState()->GetLightList(), nullptr);
    // The lit batch of the visible manager 0 has the light in the light list of its effect state.
    EXPECT_EQ(pkFirst->GetEffectState()->GetLightList()->m_pkEffect, spLight.Get());
    // Manager 2's batch may have no effect state at all, or one with no lights.
    EXPECT_TRUE(pkSecond->GetEffectState() == nullptr || pkSecond->GetEffectState()->GetLightList() == nullptr);

    // Released by the manager and by the test: the light leaves the batches it reached.
    m_spManager->RemoveEffectCone(spCone.Get());
    spCone = nullptr;
    // The effect state remains, but its light list is empty again.
    EXPECT_EQ(pkFirst->GetEffectState()->GetLightList(), nullptr);
}
