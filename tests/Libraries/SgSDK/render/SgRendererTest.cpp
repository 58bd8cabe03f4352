/*
 * Exercises the renderer base class through RecordingRenderer, which logs each call it receives as
 * a readable line and names objects by the labels given to it. The tests cover the global list of
 * live renderers and the broadcast calls it fans out to each of them. They also cover the
 * base-class defaults, how the renderer holds and restores its current states, accumulator and
 * render targets, and the log format itself. SetUp resets the global render state before each
 * test, so every test starts with an empty renderer list. Fake gives distinct addresses to pass
 * for objects that are never dereferenced, and DeferredShape records what a draw path sees.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgAVObject.h"
#include "Libraries/SgSDK/core/SgBound.h"
#include "Libraries/SgSDK/core/SgTransform.h"
#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/SgSDK/render/SgAccumulator.h"
#include "Libraries/SgSDK/render/SgDynamicEffectState.h"
#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "Libraries/SgSDK/render/SgPropertyState.h"
#include "Libraries/SgSDK/render/SgRenderStateGlobals.h"
#include "Libraries/SgSDK/render/SgRendererList.h"
#include "tests/Libraries/SgSDK/support/RecordingRenderer.h"

namespace {

// An accumulator with nothing added, used only to tell one accumulator instance from another by
// address.
class TestAccumulator : public SgAccumulator {};

// A scene object with states of its own whose draw path notes what it finds on the renderer and
// then leaves other states behind, as a draw path may.
class DeferredShape : public SgAVObject {
    SG_DECLARE_RTTI
public:
    SgPropertyState* GetPropertyState() const override { return m_spPropertyState; }
    SgDynamicEffectState* GetEffectState() const override { return m_spEffectState; }
    // Records the camera, accumulator and current states the renderer exposes while this object
    // draws. It then draws one tri shape so the log shows which states were active, and replaces
    // all three so the test can check that the renderer puts its own back afterwards.
    void OnVisible(SgCamera* pkCamera) override {
        m_pkSeenCamera = pkCamera;
        m_pkSeenAccumulator = m_pkRenderer->GetAccumulator();
        m_pkSeenPropertyState = m_pkRenderer->GetCurrentPropertyState();
        m_pkSeenEffectState = m_pkRenderer->GetCurrentEffectState();
        m_pkRenderer->RenderTriShape(nullptr, nullptr, SgTransform(), SgBound());
        m_pkRenderer->SetCurrentPropertyState(new SgPropertyState);
        m_pkRenderer->SetCurrentEffectState(nullptr);
        m_pkRenderer->SetAccumulator(new TestAccumulator);
    }

    // Must be set before the renderer draws this object, since OnVisible calls through it. The
    // "seen" pointers below hold no references; they are only compared by address.
    SgRenderer* m_pkRenderer = nullptr;
    SgPointer<SgPropertyState> m_spPropertyState;
    SgPointer<SgDynamicEffectState> m_spEffectState;
    SgCamera* m_pkSeenCamera = nullptr;
    SgAccumulator* m_pkSeenAccumulator = nullptr;
    SgPropertyState* m_pkSeenPropertyState = nullptr;
    SgDynamicEffectState* m_pkSeenEffectState = nullptr;
};
SG_IMPLEMENT_RTTI(DeferredShape, SgAVObject);

class SgRendererTest : public ::testing::Test {
protected:
    void SetUp() override { SgRenderStateGlobals::ResetForTests(); }
};

// Walks the list from its head through GetNext, giving the renderers in list order.
std::vector<SgRenderer*> Listed() {
    std::vector<SgRenderer*> kListed;
    for (SgRenderer* pkRenderer = SgRendererList::GetHead(); pkRenderer;
         pkRenderer = SgRendererList::GetNext(pkRenderer)) {
        kListed.push_back(pkRenderer);
    }
    return kListed;
}

// Stand-ins for objects that renderers keep data for: only their addresses are passed.
template <class T>
T* Fake(int iIndex) {
    // Eight bytes shared by every T, so the same index gives the same address whatever the type.
    // Indexes run from 0 to 7, and the result is only compared and logged, never read through.
    static char s_acObjects[8];
    return reinterpret_cast<T*>(&s_acObjects[iIndex]);
}

}  // namespace

TEST_F(SgRendererTest, RenderersAreListedInCreationOrderUntilTheyDie) {
    EXPECT_EQ(SgRendererList::GetCount(), 0u);
    EXPECT_EQ(SgRendererList::GetHead(), nullptr);
    SgPointer<RecordingRenderer> spFirst = new RecordingRenderer;
    SgPointer<RecordingRenderer> spSecond = new RecordingRenderer;
    SgPointer<RecordingRenderer> spThird = new RecordingRenderer;
    EXPECT_EQ(SgRendererList::GetCount(), 3u);
    EXPECT_EQ(Listed(), (std::vector<SgRenderer*>{spFirst, spSecond, spThird}));
    // GetAt counts from zero, and an index equal to the count gives null.
    EXPECT_EQ(SgRendererList::GetAt(1), spSecond.Get());
    EXPECT_EQ(SgRendererList::GetAt(3), nullptr);

    // Releasing the last reference destroys the renderer, which unlinks itself from the middle of
    // the list here.
    spSecond = nullptr;
    EXPECT_EQ(Listed(), (std::vector<SgRenderer*>{spFirst, spThird}));
    spThird = nullptr;
    EXPECT_EQ(Listed(), (std::vector<SgRenderer*>{spFirst}));
    // The tail moved back: a new renderer follows the first.
    SgPointer<RecordingRenderer> spFourth = new RecordingRenderer;
    EXPECT_EQ(Listed(), (std::vector<SgRenderer*>{spFirst, spFourth}));
    EXPECT_EQ(SgRendererList::GetCount(), 2u);

    // A renderer made before a reset leaves the new list alone when it dies.
    SgRenderStateGlobals::ResetForTests();
    SgPointer<RecordingRenderer> spFifth = new RecordingRenderer;
    // The first renderer belonged to the list from before the reset. Dropping it now must not
    // unlink anything from the new list, which still holds only the fifth renderer.
    spFirst = nullptr;
    EXPECT_EQ(Listed(), (std::vector<SgRenderer*>{spFifth}));
    EXPECT_EQ(SgRendererList::GetCount(), 1u);
}

TEST_F(SgRendererTest, ForgetCallsReachEveryListedRenderer) {
    std::vector<std::string> kCalls;
    SgPointer<RecordingRenderer> spA = new RecordingRenderer;
    SgPointer<RecordingRenderer> spB = new RecordingRenderer;
    spA->SetSharedLog(&kCalls, "A");
    spB->SetSharedLog(&kCalls, "B");

    SgMaterialProperty* pkMaterial = new SgMaterialProperty;
    spA->Label(pkMaterial, "material");
    spB->Label(pkMaterial, "material");
    // The material starts with no references, so one AddRef and one Release destroy it. Its
    // destruction asks each listed renderer, in list order, to purge it.
    pkMaterial->AddRef();
    pkMaterial->Release();
    EXPECT_EQ(kCalls, (std::vector<std::string>{"A: PurgeMaterial(material)", "B: PurgeMaterial(material)"}));

    kCalls.clear();
    // Each static call goes to every listed renderer in list order. As the expected log shows,
    // unlabelled objects appear as obj1, obj2 and so on in the order a renderer first meets them,
    // and a null argument is passed through as null.
    SgRendererList::PurgeGeometryData(Fake<SgGeometryData>(0));
    SgRendererList::PurgeEffect(Fake<SgDynamicEffect>(1));
    SgRendererList::ReleaseScreenTexture(Fake<SgScreenTexture>(2));
    SgRendererList::PurgeSkinPartition(Fake<SgSkinPartition>(3));
    SgRendererList::PurgeScreenPolygon(nullptr);
    EXPECT_EQ(kCalls, (std::vector<std::string>{"A: PurgeGeometryData(obj1)", "B: PurgeGeometryData(obj1)",
                                                "A: PurgeEffect(obj2)", "B: PurgeEffect(obj2)",
                                                "A: ReleaseScreenTexture(obj3)", "B: ReleaseScreenTexture(obj3)",
                                                "A: PurgeSkinPartition(obj4)", "B: PurgeSkinPartition(obj4)",
                                                "A: PurgeScreenPolygon(null)", "B: PurgeScreenPolygon(null)"}));

    // A renderer that died is not told any more.
    kCalls.clear();
    spA = nullptr;
    SgPointer<SgMaterialProperty> spOther = new SgMaterialProperty;
    spOther = nullptr;
    // A's destruction is logged, and the new material, the fifth unlabelled object B has seen, is
    // purged only on B.
    EXPECT_EQ(kCalls, (std::vector<std::string>{"A: ~RecordingRenderer", "B: PurgeMaterial(obj5)"}));
}

TEST_F(SgRendererTest, PreparationStopsAtTheFirstRendererThatFails) {
    // Without renderers there is nothing to fail.
    EXPECT_TRUE(SgRendererList::PrepareTexture(Fake<SgSourceTexture>(0)));
    EXPECT_TRUE(SgRendererList::PrepareBltSource(Fake<SgBltSource>(1)));

    std::vector<std::string> kCalls;
    SgPointer<RecordingRenderer> aspRenderers[3] = {new RecordingRenderer, new RecordingRenderer,
                                                    new RecordingRenderer};
    const char* apcNames[3] = {"A", "B", "C"};
    for (int i = 0; i < 3; ++i) {
        aspRenderers[i]->SetSharedLog(&kCalls, apcNames[i]);
        aspRenderers[i]->Label(Fake<SgSourceTexture>(0), "texture");
        aspRenderers[i]->Label(Fake<SgBltSource>(1), "blit");
        aspRenderers[i]->Label(Fake<SgPalette>(2), "palette");
    }
    EXPECT_TRUE(SgRendererList::PrepareTexture(Fake<SgSourceTexture>(0)));
    aspRenderers[1]->SetResult("PrepareTexture", false);
    aspRenderers[0]->SetResult("PrepareBltSource", false);
    // B fails, so C is never asked and the whole call fails; the earlier call, where every
    // renderer succeeded, reached all three.
    EXPECT_FALSE(SgRendererList::PrepareTexture(Fake<SgSourceTexture>(0)));
    // A fails first, so neither B nor C sees the blit source.
    EXPECT_FALSE(SgRendererList::PrepareBltSource(Fake<SgBltSource>(1)));
    // Palette preparation has no result to stop on and reaches all three renderers.
    SgRendererList::PreparePalette(Fake<SgPalette>(2));
    EXPECT_EQ(kCalls, (std::vector<std::string>{
                          "A: PrepareTexture(texture)", "B: PrepareTexture(texture)", "C: PrepareTexture(texture)",
                          "A: PrepareTexture(texture)", "B: PrepareTexture(texture)", "A: PrepareBltSource(blit)",
                          "A: PreparePalette(palette)", "B: PreparePalette(palette)", "C: PreparePalette(palette)"}));
}

TEST_F(SgRendererTest, BaseBehaviourOfTheRenderer) {
    SgPointer<RecordingRenderer> spRenderer = new RecordingRenderer;
    SgRenderer& kBase = *spRenderer;
    unsigned int auiOut[6] = {9, 9, 9, 9, 9, 9};
    // Each call is qualified with SgRenderer:: so that it runs the base version and bypasses the
    // overrides in RecordingRenderer.
    EXPECT_EQ(kBase.SgRenderer::CheckRenderStates(nullptr, nullptr), 0x800000u);
    EXPECT_FALSE(kBase.SgRenderer::GetStateOption());
    EXPECT_FALSE(kBase.SgRenderer::SetStateOption(true));
    // The base class can only turn the W-buffer off: asking for false succeeds and asking for true
    // fails.
    EXPECT_TRUE(kBase.SgRenderer::UseWBuffer(false));
    EXPECT_FALSE(kBase.SgRenderer::UseWBuffer(true));
    EXPECT_EQ(kBase.SgRenderer::GetMaxFogValue(), 1.0f);
    // The base setter ignores its value, so the base getter still returns 1.
    kBase.SgRenderer::SetMaxFogValue(0.0f);
    EXPECT_EQ(kBase.SgRenderer::GetMaxFogValue(), 1.0f);
    EXPECT_FALSE(kBase.SgRenderer::GetTextureMemory(auiOut[0], auiOut[1]));
    EXPECT_FALSE(
        kBase.SgRenderer::GetTextureStatistics(auiOut[0], auiOut[1], auiOut[2], auiOut[3], auiOut[4], auiOut[5]));
    EXPECT_EQ(kBase.SgRenderer::GetTextureManagerFlags(), 0);
    EXPECT_FALSE(kBase.SgRenderer::SetTextureManagerOptions(1, 2, 3, 4, 5));
    // Writes 0 into its output, overwriting the 9 placed there beforehand, which shows the value
    // was set.
    kBase.SgRenderer::GetTextureManagerOption(auiOut[0]);
    EXPECT_EQ(auiOut[0], 0u);
    EXPECT_TRUE(kBase.SgRenderer::BeginFrame());
    EXPECT_TRUE(kBase.SgRenderer::EndFrame());
    EXPECT_TRUE(kBase.SgRenderer::IsCullPlaneMaskUsed());
    EXPECT_TRUE(kBase.SgRenderer::PrepareBltSource(nullptr));
    EXPECT_FALSE(kBase.SgRenderer::PrepareSourceCubeMap(nullptr));
    EXPECT_FALSE(kBase.SgRenderer::PrepareRenderedCubeMap(nullptr));
    // Nothing above reached the concrete renderer.
    EXPECT_TRUE(spRenderer->Log().empty());

    // Renderers are never cloned and have no record of their own.
    EXPECT_EQ(spRenderer->CreateClone(), spRenderer.Get());
    // The renderer's runtime type derives directly from SgRenderer.
    EXPECT_STREQ(spRenderer->GetRuntimeType()->GetBaseType()->GetName(), "SgRenderer");
    SgTArray<char*> kStrings(8, 8);
    spRenderer->GetViewerStrings(kStrings);
    ASSERT_GT(kStrings.GetSize(), 0u);
    // The base class appends its own heading as the last viewer string. SgDeleteViewerStrings
    // frees the strings the call allocated.
    EXPECT_STREQ(kStrings.GetAt(kStrings.GetSize() - 1), "--- SgRenderer ---");
    SgDeleteViewerStrings(kStrings);
}

TEST_F(SgRendererTest, BatchedGeometryIsDrawnAtOnce) {
    SgPointer<RecordingRenderer> spRenderer = new RecordingRenderer;
    SgTransform kWorld;
    kWorld.m_Translate = SgPoint3(1, 2, 3);
    kWorld.m_fScale = 2.0f;
    const SgBound kBound(SgPoint3(1, 2, 3), 4.0f);
    spRenderer->Label(Fake<SgTriShapeData>(0), "shape");
    spRenderer->Label(Fake<SgTriStripsData>(1), "strips");
    // The base batch call draws at once, so each Batch line is followed straight away by the
    // matching Render line with the same arguments, and FlushBatch has nothing left to draw.
    spRenderer->BatchTriShape(Fake<SgTriShapeData>(0), nullptr, kWorld, kBound);
    spRenderer->BatchTriStrips(Fake<SgTriStripsData>(1), Fake<SgSkinInstance>(2), kWorld, kBound);
    spRenderer->FlushBatch();
    // Transforms log as rotation rows, translation and scale, and bounds as centre and radius. The
    // skin instance is this renderer's first unlabelled object, hence obj1.
    const std::string kArgs = "R(1,0,0,0,1,0,0,0,1) T(1,2,3) S2, B(1,2,3)r4";
    EXPECT_EQ(spRenderer->TakeLog(),
              (std::vector<std::string>{"BatchTriShape(shape, null, " + kArgs + ")",
                                        "RenderTriShape(shape, null, " + kArgs + ")",
                                        "BatchTriStrips(strips, obj1, " + kArgs + ")",
                                        "RenderTriStrips(strips, obj1, " + kArgs + ")", "FlushBatch()"}));
}

TEST_F(SgRendererTest, CurrentStatesAndAccumulatorAreHeldUntilTheRendererDies) {
    SgPointer<RecordingRenderer> spRenderer = new RecordingRenderer;
    EXPECT_EQ(spRenderer->GetAccumulator(), nullptr);
    EXPECT_EQ(spRenderer->GetCurrentPropertyState(), nullptr);
    EXPECT_EQ(spRenderer->GetCurrentEffectState(), nullptr);

    SgPointer<SgPropertyState> spState = new SgPropertyState;
    SgPointer<SgPropertyState> spBatchState = new SgPropertyState;
    SgPointer<TestAccumulator> spAccumulator = new TestAccumulator;
    spRenderer->SetAccumulator(spAccumulator);
    spRenderer->SetCurrentPropertyState(spState);
    // Two references: the test's pointer and the one the renderer keeps.
    EXPECT_EQ(spState->GetRefCount(), 2u);
    EXPECT_EQ(spAccumulator->GetRefCount(), 2u);

    // The batch state replaces the current states.
    SgPointer<SgDynamicEffectState> spEffects = new SgDynamicEffectState;
    SgDynamicEffectState* pkEffects = spEffects;
    // SetBatchState installs both states at once and drops the renderer's reference to the
    // previous property state, bringing that state back to 1.
    spRenderer->SetBatchState(spBatchState, pkEffects);
    EXPECT_EQ(spRenderer->GetCurrentPropertyState(), spBatchState.Get());
    EXPECT_EQ(spRenderer->GetCurrentEffectState(), pkEffects);
    EXPECT_EQ(spState->GetRefCount(), 1u);
    EXPECT_EQ(spBatchState->GetRefCount(), 2u);
    EXPECT_EQ(spEffects->GetRefCount(), 2u);

    // Draw lines can show the states they were drawn with.
    spRenderer->Label(spBatchState, "batch");
    spRenderer->Label(pkEffects, "effects");
    spRenderer->ClearLog();
    // With draw states logged, each draw line ends with the labels of the current property and
    // effect states, or null.
    spRenderer->SetLogDrawStates(true);
    spRenderer->RenderScreenPolygon(nullptr);
    spRenderer->SetCurrentEffectState(nullptr);
    spRenderer->RenderTriangles(nullptr, SgTransform(), SgBound());
    EXPECT_EQ(spRenderer->TakeLog(),
              (std::vector<std::string>{
                  "RenderScreenPolygon(null) with batch, effects",
                  "RenderTriangles(null, R(1,0,0,0,1,0,0,0,1) T(0,0,0) S1, B(0,0,0)r0) with batch, null"}));

    // Clearing the current effect state released the renderer's reference.
    EXPECT_EQ(spEffects->GetRefCount(), 1u);
    spRenderer->SetCurrentEffectState(spEffects);

    // Destroying the renderer releases every state and the accumulator it held, leaving only the
    // test's own references.
    spRenderer = nullptr;
    EXPECT_EQ(spBatchState->GetRefCount(), 1u);
    EXPECT_EQ(spEffects->GetRefCount(), 1u);
    EXPECT_EQ(spAccumulator->GetRefCount(), 1u);
}

TEST_F(SgRendererTest, DeferredObjectsDrawWithTheirOwnStatesAndNoAccumulator) {
    SgPointer<RecordingRenderer> spRenderer = new RecordingRenderer;
    SgPointer<TestAccumulator> spAccumulator = new TestAccumulator;
    SgPointer<SgPropertyState> spCurrent = new SgPropertyState;
    SgPointer<SgDynamicEffectState> spCurrentEffects = new SgDynamicEffectState;
    spRenderer->SetAccumulator(spAccumulator);
    spRenderer->SetCurrentPropertyState(spCurrent);
    spRenderer->SetCurrentEffectState(spCurrentEffects);

    SgPointer<DeferredShape> spShape = new DeferredShape;
    spShape->m_pkRenderer = spRenderer;
    spShape->m_spPropertyState = new SgPropertyState;
    spShape->m_spEffectState = new SgDynamicEffectState;
    spRenderer->Label(spShape->m_spPropertyState, "own");
    spRenderer->Label(spShape->m_spEffectState, "own effects");
    spRenderer->SetLogDrawStates(true);
    SgCamera* pkCamera = Fake<SgCamera>(0);
    // During the call the renderer swaps in the object's own states and no accumulator. Afterwards
    // it puts back what it had before and drops whatever the draw path left behind.
    spRenderer->RenderDeferredObject(pkCamera, spShape);

    EXPECT_EQ(spShape->m_pkSeenCamera, pkCamera);
    EXPECT_EQ(spShape->m_pkSeenAccumulator, nullptr);
    EXPECT_EQ(spShape->m_pkSeenPropertyState, spShape->m_spPropertyState.Get());
    EXPECT_EQ(spShape->m_pkSeenEffectState, spShape->m_spEffectState.Get());
    EXPECT_EQ(spRenderer->TakeLog(),
              std::vector<std::string>{
                  "RenderTriShape(null, null, R(1,0,0,0,1,0,0,0,1) T(0,0,0) S1, B(0,0,0)r0) with own, own effects"});
    // Exactly as before, although the draw path left other states behind.
    EXPECT_EQ(spRenderer->GetAccumulator(), spAccumulator.Get());
    EXPECT_EQ(spRenderer->GetCurrentPropertyState(), spCurrent.Get());
    EXPECT_EQ(spRenderer->GetCurrentEffectState(), spCurrentEffects.Get());
    // Counts of 2 show that the restored objects are held once by the renderer again. The object's
    // own state count of 1 shows the renderer kept no reference to it.
    EXPECT_EQ(spAccumulator->GetRefCount(), 2u);
    EXPECT_EQ(spCurrent->GetRefCount(), 2u);
    EXPECT_EQ(spCurrentEffects->GetRefCount(), 2u);
    EXPECT_EQ(spShape->m_spPropertyState->GetRefCount(), 1u);

    // An object without states of its own draws with none; a null object draws nothing.
    spShape->m_spPropertyState = nullptr;
    spShape->m_spEffectState = nullptr;
    // With both own states null, the object is drawn with null states rather than with the
    // renderer's current ones.
    spRenderer->RenderDeferredObject(pkCamera, spShape);
    EXPECT_EQ(spShape->m_pkSeenPropertyState, nullptr);
    EXPECT_EQ(spShape->m_pkSeenEffectState, nullptr);
    spRenderer->ClearLog();
    // A null object leads to no draw call at all and leaves the current states untouched.
    spRenderer->RenderDeferredObject(pkCamera, nullptr);
    EXPECT_TRUE(spRenderer->Log().empty());
    EXPECT_EQ(spRenderer->GetCurrentPropertyState(), spCurrent.Get());
}

TEST_F(SgRendererTest, RenderTargetsArePoppedInReverseOrder) {
    SgPointer<RecordingRenderer> spRenderer = new RecordingRenderer;
    SgRenderedTexture* pkFirst = Fake<SgRenderedTexture>(0);
    SgRenderedTexture* pkSecond = Fake<SgRenderedTexture>(1);
    spRenderer->Label(pkFirst, "first");
    spRenderer->Label(pkSecond, "second");

    EXPECT_TRUE(spRenderer->PushRenderTarget(pkFirst));
    spRenderer->SetResult("SetRenderTarget", false);
    // The push reports what switching the target gave.
    EXPECT_FALSE(spRenderer->PushRenderTarget(pkSecond));
    spRenderer->SetResult("SetRenderTarget", true);
    EXPECT_EQ(spRenderer->GetRenderTargetCount(), 2);
    EXPECT_EQ(spRenderer->GetCurrentRenderTarget(), pkSecond);
    // Each pop switches back to the target beneath, and popping the last one switches to null.
    EXPECT_EQ(spRenderer->PopRenderTarget(), pkSecond);
    EXPECT_EQ(spRenderer->PopRenderTarget(), pkFirst);
    EXPECT_EQ(spRenderer->GetCurrentRenderTarget(), nullptr);
    // Popping an empty stack returns null and makes no further SetRenderTarget call, so the log
    // ends with four entries.
    EXPECT_EQ(spRenderer->PopRenderTarget(), nullptr);
    EXPECT_EQ(spRenderer->TakeLog(), (std::vector<std::string>{"SetRenderTarget(first)", "SetRenderTarget(second)",
                                                               "SetRenderTarget(first)", "SetRenderTarget(null)"}));
}

TEST_F(SgRendererTest, TheRecordingRendererLogsAFrameReadably) {
    SgPointer<RecordingRenderer> spRenderer = new RecordingRenderer;
    SgRenderer& kRenderer = *spRenderer;
    const SgRect<float> kPort(0.0f, 1.0f, 1.0f, 0.0f);
    kRenderer.SetBackgroundColor(SgColor(0.0f, 0.5f, 1.0f));
    kRenderer.SetCameraData(SgPoint3(0, 0, 10), SgPoint3(1, 0, 0), SgPoint3(0, 1, 0), SgPoint3(0, 0, 1), SgFrustum(),
                            kPort);
    EXPECT_TRUE(kRenderer.BeginFrame());
    // The two clear flags combined log as 5.
    EXPECT_TRUE(kRenderer.ClearBuffer(&kPort, SgRenderer::CLEAR_BACKBUFFER | SgRenderer::CLEAR_ZBUFFER));
    kRenderer.SetCullPlaneMask(0, 0, 0, 0x3F);
    kRenderer.RenderLines(nullptr, SgTransform(), SgBound());
    const SgRect<int> kPixels(0, 63, 0, 31);
    // RecordingRenderer takes no screenshot and returns null, though the call is still logged.
    EXPECT_EQ(kRenderer.TakeScreenShot(&kPixels), nullptr);
    kRenderer.Blt(nullptr, nullptr, 5, -2);
    EXPECT_TRUE(kRenderer.EndFrame());
    EXPECT_TRUE(kRenderer.DisplayFrame());
    EXPECT_EQ(kRenderer.GetScreenWidth(), 640u);
    // Queries such as GetScreenWidth are logged along with draw and state calls, and the default
    // SgFrustum appears with its default values.
    EXPECT_EQ(spRenderer->TakeLog(),
              (std::vector<std::string>{
                  "SetBackgroundColor(0,0.5,1)",
                  "SetCameraData((0,0,10), (1,0,0), (0,1,0), (0,0,1), F(-0.5,0.5,0.5,-0.5,1,2), V(0,1,1,0))",
                  "BeginFrame()", "ClearBuffer((0,1,1,0), 5)", "SetCullPlaneMask(0, 0, 0, 0x3F)",
                  "RenderLines(null, R(1,0,0,0,1,0,0,0,1) T(0,0,0) S1, B(0,0,0)r0)", "TakeScreenShot((0,63,0,31))",
                  "Blt(null, null, 5, -2)", "EndFrame()", "DisplayFrame()", "GetScreenWidth()"}));
    // TakeLog hands over the log and empties it.
    EXPECT_TRUE(spRenderer->Log().empty());
}
