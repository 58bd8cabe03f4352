// The texturing part of the shared faded state: the maps of the object being faded are lent to it
// slot by slot, and handed back (never deleted) when the state is released.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgSceneState.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/geometry/SgGeometry.h"
#include "Libraries/SgSDK/geometry/SgGeometryState.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgFadeProperty.h"
#include "Libraries/SgSDK/render/SgPropertyState.h"
#include "Libraries/SgSDK/render/SgRenderStateGlobals.h"
#include "Libraries/SgSDK/render/SgSourceTexture.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "Libraries/vesksupport2/VeskMem.h"
#include "tests/Libraries/SgSDK/support/RecordingRenderer.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace {

using Map = SgTexturingProperty::Map;

class SgFadedTexturingTest : public ::testing::Test {
protected:
    void SetUp() override {
        SgRenderStateGlobals::ResetForTests();
        SgTextureGlobals::ResetForTests();
        SgSourceTexture::SetPreloadTextures(false);
        m_spFade->SetFadeActive(true);
        m_spFade->SetFadeValue(128);
    }
    void TearDown() override {
        SgRenderStateGlobals::ResetForTests();
        SgTextureGlobals::ResetForTests();
        SgGeometryState::ResetForTests();
        SgSceneState::ResetForTests();
        SgStream::PurgeSharedTextures();
    }

    SgTexture* Texture(const char* pcName) {
        return SgSourceTexture::CreateFromFile(pcName, SgTexture::GetDefaultLoadOptions());
    }
    // A texturing property with a map in each of the slots given (a bump map in slot 5).
    SgTexturingProperty* WithMaps(std::initializer_list<unsigned int> kSlots) {
        SgTexturingProperty* pkProperty = new SgTexturingProperty;
        for (const unsigned int uiSlot : kSlots) {
            Map* pkMap = uiSlot == SgTexturingProperty::BUMP_INDEX ? new SgTexturingProperty::BumpMap : new Map;
            pkMap->SetTexture(Texture("slot.bmp"));
            EXPECT_TRUE(pkProperty->SetMap(uiSlot, pkMap));
        }
        return pkProperty;
    }
    SgPropertyState* StateWith(SgTexturingProperty* pkProperty) {
        SgPropertyState* pkState = new SgPropertyState;
        pkState->SetProperty(pkProperty);
        return pkState;
    }

    SgPointer<SgFadeProperty> m_spFade = new SgFadeProperty;
};

// A texturing property of three slots, as a file that stores only three gives it: the property's
// own record is written with seven and cut down to three.
SgPointer<SgTexturingProperty> LoadThreeSlots(SgTexture* pkBase) {
    SgPointer<SgTexturingProperty> spSource = new SgTexturingProperty;
    spSource->SetBaseTexture(pkBase);
    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(spSource);
    std::string kBytes = kWriter.Write();
    // The record ends in the six empty slots' presence bytes; before them the base map (its
    // presence byte and 20 bytes) and the slot count.
    const size_t uiRecordStart = kBytes.find(SgBytesString("SgTexturingProperty"));
    const size_t uiNext = kBytes.find(SgBytesString("SgSourceTexture"));
    if (uiRecordStart == std::string::npos || uiNext == std::string::npos) return nullptr;
    const size_t uiCount = uiNext - 6 - 20 - 1 - 4;
    if (kBytes.substr(uiCount, 4) != SgBytesU32(7)) return nullptr;
    kBytes.replace(uiCount, 4, SgBytesU32(3));
    kBytes.erase(uiNext - 4, 4);
    SgStream kStream;
    if (!SgLoadSceneBytes(kStream, kBytes)) return nullptr;
    return SgDynamicCast<SgTexturingProperty>(kStream.GetTopLevelObjectAt(0));
}

class EffectTestData : public SgGeometryData {
public:
    EffectTestData() : SgGeometryData(1, Point(), nullptr, nullptr, nullptr) {}
    void CalculateNormals() override {}
    static SgPoint3* Point() {
        auto* pkPoint = static_cast<SgPoint3*>(VeskMem::AllocObject(sizeof(SgPoint3)));
        *pkPoint = SgPoint3();
        return pkPoint;
    }
};

class FadedShape : public SgGeometry {
public:
    FadedShape() : SgGeometry(new EffectTestData) {}
    void OnVisible(SgCamera* pkCamera) override {
        if (SgRenderer* pkRenderer = PrepareDraw(pkCamera)) {
            pkRenderer->RenderLines(reinterpret_cast<SgLinesData*>(GetModelData()), GetWorldTransform(),
                                    GetWorldBound());
        }
    }
};

}  // namespace

TEST_F(SgFadedTexturingTest, TheFadedPropertyBorrowsTheSourceMapsSlotBySlot) {
    // Maps in every slot up to a decal beyond the seven.
    SgPointer<SgTexturingProperty> spFull = WithMaps({0, 1, 2, 3, 4, 5, 6, 8});
    spFull->SetApplyMode(0);
    SgPointer<SgPropertyState> spFullState = StateWith(spFull);
    SgPropertyState* pkFaded = m_spFade->GetFadedState(spFullState);
    ASSERT_NE(pkFaded, nullptr);
    SgTexturingProperty* pkTexturing = pkFaded->GetTexturing();
    ASSERT_NE(pkTexturing, nullptr);
    EXPECT_NE(pkTexturing, spFull.Get());
    for (unsigned int i = 0; i < 7; ++i) EXPECT_EQ(pkTexturing->GetMap(i), spFull->GetMap(i)) << i;
    // Decals beyond the seven slots are not drawn while fading.
    EXPECT_EQ(pkTexturing->GetMapCount(), 7u);
    EXPECT_EQ(pkTexturing->GetMap(8), nullptr);
    EXPECT_TRUE(pkTexturing->IsMultiTexture());
    EXPECT_EQ(pkTexturing->GetApplyMode(), SgTexturingProperty::DEFAULT_APPLY_MODE);

    // Next a state whose texturing property has three slots, the base map only: the faded
    // property keeps nothing of the earlier one.
    SgPointer<SgTexture> spBase = Texture("base.bmp");
    SgPointer<SgTexturingProperty> spThree = LoadThreeSlots(spBase);
    ASSERT_NE(spThree, nullptr);
    ASSERT_EQ(spThree->GetMapCount(), 3u);
    SgPointer<SgPropertyState> spThreeState = StateWith(spThree);
    EXPECT_EQ(m_spFade->GetFadedState(spThreeState), pkFaded);
    EXPECT_EQ(pkTexturing->GetMap(0), spThree->GetMap(0));
    EXPECT_TRUE(pkTexturing->GetBaseTexture()->IsEqual(spBase));
    for (unsigned int i = 1; i < 7; ++i) EXPECT_EQ(pkTexturing->GetMap(i), nullptr) << i;
    EXPECT_EQ(pkTexturing->GetMapCount(), 7u);
    EXPECT_FALSE(pkTexturing->IsMultiTexture());

    // A state with the default texturing property (seven empty slots) empties every slot.
    SgPointer<SgPropertyState> spPlain = new SgPropertyState;
    m_spFade->GetFadedState(spPlain);
    for (unsigned int i = 0; i < 7; ++i) EXPECT_EQ(pkTexturing->GetMap(i), nullptr) << i;
}

TEST_F(SgFadedTexturingTest, ReleasingTheFadedStateLeavesTheLentMapsToTheirOwners) {
    SgPointer<SgTexturingProperty> spSource = WithMaps({0, 1, 2, 3, 4, 5, 6});
    SgPointer<SgPropertyState> spSourceState = StateWith(spSource);
    // Someone else (a renderer's current state, say) still holds the faded state.
    SgPointer<SgPropertyState> spHeld = m_spFade->GetFadedState(spSourceState);
    SgTexturingProperty* pkTexturing = spHeld->GetTexturing();
    ASSERT_EQ(pkTexturing->GetBaseMap(), spSource->GetBaseMap());

    SgFadeProperty::ReleaseFadedState();
    for (unsigned int i = 0; i < pkTexturing->GetMapCount(); ++i) EXPECT_EQ(pkTexturing->GetMap(i), nullptr) << i;
    EXPECT_FALSE(pkTexturing->IsMultiTexture());
    // The owner's maps are intact, and its death and the faded state's each free only their own.
    EXPECT_NE(spSource->GetMap(6), nullptr);
    EXPECT_NE(spSource->GetMap(6)->GetTexture(), nullptr);
    spSourceState = nullptr;
    spSource = nullptr;
    spHeld = nullptr;

    // The next faded draw builds a new state.
    SgPointer<SgTexturingProperty> spNext = WithMaps({0});
    SgPointer<SgPropertyState> spNextState = StateWith(spNext);
    SgPropertyState* pkFaded = m_spFade->GetFadedState(spNextState);
    ASSERT_NE(pkFaded, nullptr);
    EXPECT_EQ(pkFaded->GetTexturing()->GetBaseMap(), spNext->GetBaseMap());
}

TEST_F(SgFadedTexturingTest, AFadedDrawHandsTheRendererTheObjectsTextures) {
    SgPointer<RecordingRenderer> spRenderer = new RecordingRenderer;
    spRenderer->SetLogDrawStates(true);
    SgPointer<SgCamera> spCamera = new SgCamera;
    spCamera->SetFrustum(SgFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 100.0f));
    spCamera->SetTranslate(SgPoint3(-8.5f, 0.0f, 0.0f));
    spCamera->Update(SgAVObject::NO_CONTROLLER_TIME);
    spCamera->SetRenderer(spRenderer);

    SgPointer<SgNode> spRoot = new SgNode;
    FadedShape* pkShape = new FadedShape;
    spRoot->AttachChild(pkShape);
    SgPointer<SgTexture> spBase = Texture("car.bmp");
    SgTexturingProperty* pkTexturing = new SgTexturingProperty;
    pkTexturing->SetBaseTexture(spBase);
    spRoot->AttachProperty(pkTexturing);
    SgFadeProperty* pkFade = new SgFadeProperty;
    pkFade->SetFadeActive(true);
    // Fades between 7 and 10 units.
    pkFade->SetSpecialRadius(1.0f);
    spRoot->AttachProperty(pkFade);
    spRoot->Update(SgAVObject::NO_CONTROLLER_TIME);
    spRoot->UpdateProperties();
    spRoot->UpdateEffects();

    // Label the shared faded state before the draw makes it current.
    SgPointer<SgPropertyState> spPlain = new SgPropertyState;
    spRenderer->Label(m_spFade->GetFadedState(spPlain), "faded");
    spRenderer->Label(pkShape->GetPropertyState(), "own");
    spRenderer->Label(pkShape->GetModelData(), "shape");

    spRoot->Cull(spCamera);
    std::vector<std::string> kDraws;
    for (const std::string& kLine : spRenderer->TakeLog()) {
        if (kLine.rfind("RenderLines(", 0) == 0) kDraws.push_back(kLine.substr(kLine.find(" with ")));
    }
    EXPECT_EQ(kDraws, (std::vector<std::string>{" with faded, null"}));
    SgPropertyState* pkCurrent = spRenderer->GetCurrentPropertyState();
    ASSERT_NE(pkCurrent, nullptr);
    EXPECT_EQ(pkCurrent->GetTexturing()->GetBaseMap(), pkTexturing->GetBaseMap());
    EXPECT_EQ(pkCurrent->GetTexturing()->GetBaseTexture(), spBase.Get());

    // Fully visible: the object's own state, textures and all.
    spCamera->SetTranslate(SgPoint3(-5.0f, 0.0f, 0.0f));
    spCamera->Update(SgAVObject::NO_CONTROLLER_TIME);
    spRoot->Cull(spCamera);
    kDraws.clear();
    for (const std::string& kLine : spRenderer->TakeLog()) {
        if (kLine.rfind("RenderLines(", 0) == 0) kDraws.push_back(kLine.substr(kLine.find(" with ")));
    }
    EXPECT_EQ(kDraws, (std::vector<std::string>{" with own, null"}));
    spRenderer->SetCurrentPropertyState(nullptr);
}
