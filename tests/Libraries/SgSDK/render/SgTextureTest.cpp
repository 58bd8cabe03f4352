/*
 * Tests the base texture's bookkeeping and the way rendered textures are created. Every live
 * texture sits on one global doubly linked list in creation order and leaves it when its last
 * SgPointer lets go. Each texture also holds a chain of per-renderer data records, which it
 * deletes along with itself and which a renderer removes from every texture when that renderer is
 * deleted. TextureTestRenderer counts live records in ms_uiLiveData, which the tests zero first
 * and check after each step. The remaining tests cover default load options, cloning, viewer
 * lines, and the checks SgRenderedTexture::Create makes before and after asking the renderer for a
 * target.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgViewerString.h"
#include "Libraries/SgSDK/render/SgRenderedTexture.h"
#include "Libraries/SgSDK/render/SgTexture.h"
#include "tests/Libraries/SgSDK/render/TextureTestRenderer.h"

namespace {

// Smallest concrete texture, with a fixed 8 x 4 size, so the tests exercise only the base class.
class PlainTexture : public SgTexture {
public:
    unsigned int GetWidth() const override { return 8; }
    unsigned int GetHeight() const override { return 4; }
};

// Walks the global list from its head through GetListNext, so the vector shows list order; an
// empty list gives an empty vector.
std::vector<SgTexture*> ListedTextures() {
    std::vector<SgTexture*> kListed;
    for (SgTexture* pkTexture = SgTexture::GetListHead(); pkTexture; pkTexture = pkTexture->GetListNext()) {
        kListed.push_back(pkTexture);
    }
    return kListed;
}

}  // namespace

TEST(SgTexture, EveryLiveTextureIsOnTheGlobalListInCreationOrder) {
    // The list starts empty, so no texture from another test may still be alive here.
    EXPECT_EQ(SgTexture::GetListHead(), nullptr);
    SgPointer<SgTexture> spFirst = new PlainTexture;
    SgPointer<SgTexture> spSecond = new PlainTexture;
    SgPointer<SgTexture> spThird = new PlainTexture;
    EXPECT_EQ(ListedTextures(), (std::vector<SgTexture*>{spFirst, spSecond, spThird}));
    // The list is linked both ways: the third texture points back at the second.
    EXPECT_EQ(spThird->GetListPrevious(), spSecond.Get());

    // Releasing the only reference destroys the second texture and splices its neighbours
    // together, as the third texture's previous link shows.
    spSecond = nullptr;
    EXPECT_EQ(ListedTextures(), (std::vector<SgTexture*>{spFirst, spThird}));
    EXPECT_EQ(spThird->GetListPrevious(), spFirst.Get());
    spFirst = nullptr;
    EXPECT_EQ(ListedTextures(), (std::vector<SgTexture*>{spThird}));
    SgPointer<SgTexture> spFourth = new PlainTexture;
    // A new texture joins at the tail, after the survivors, not in the freed place.
    EXPECT_EQ(ListedTextures(), (std::vector<SgTexture*>{spThird, spFourth}));
    spFourth = nullptr;
    spThird = nullptr;
    EXPECT_EQ(SgTexture::GetListHead(), nullptr);
}

TEST(SgTexture, RendererDataIsAppendedAndDeletedWithTheTexture) {
    // The live counter is static and shared by every test, so it is zeroed before counting.
    TextureTestRenderer::ms_uiLiveData = 0;
    SgPointer<SgTexture> spTexture = new PlainTexture;
    auto* pkFirst = new TextureTestRenderer::Data(spTexture, nullptr, 16, 8);
    auto* pkSecond = new TextureTestRenderer::Data(spTexture, nullptr, 32, 16);
    auto* pkThird = new TextureTestRenderer::Data(spTexture, nullptr, 64, 32);
    spTexture->AddRendererData(pkFirst);
    spTexture->AddRendererData(pkSecond);
    spTexture->AddRendererData(pkThird);
    // Records are appended: the first one added stays at the head, and each later one hangs off
    // the previous one's next link.
    EXPECT_EQ(spTexture->GetRendererData(), pkFirst);
    EXPECT_EQ(pkFirst->GetNext(), pkSecond);
    EXPECT_EQ(pkSecond->GetNext(), pkThird);
    EXPECT_EQ(pkThird->GetTexture(), spTexture.Get());
    EXPECT_EQ(TextureTestRenderer::ms_uiLiveData, 3u);

    // Taking one out keeps the others linked.
    EXPECT_TRUE(spTexture->RemoveRendererData(pkSecond));
    // Removal also deletes the record, dropping the live count from 3 to 2.
    EXPECT_EQ(TextureTestRenderer::ms_uiLiveData, 2u);
    EXPECT_EQ(pkFirst->GetNext(), pkThird);
    // A record already removed is not found again, so the second call returns false.
    EXPECT_FALSE(spTexture->RemoveRendererData(pkSecond));
    EXPECT_TRUE(spTexture->RemoveRendererData(pkFirst));
    // Removing the head record makes the next record the head.
    EXPECT_EQ(spTexture->GetRendererData(), pkThird);
    spTexture->AddRendererData(new TextureTestRenderer::Data(spTexture, nullptr, 1, 1));

    // Dropping the last reference deletes the texture and, with it, both remaining records: the
    // third and the one just added.
    spTexture = nullptr;
    EXPECT_EQ(TextureTestRenderer::ms_uiLiveData, 0u);
}

TEST(SgTexture, ARendererThatDiesDropsItsDataFromEveryTexture) {
    TextureTestRenderer::ms_uiLiveData = 0;
    auto* pkFirst = new TextureTestRenderer;
    auto* pkSecond = new TextureTestRenderer;
    SgPointer<SgTexture> spA = new PlainTexture;
    SgPointer<SgTexture> spB = new PlainTexture;
    for (SgTexture* pkTexture : {spA.Get(), spB.Get()}) {
        // Two renderers each attach one record to both textures, four records in all.
        pkFirst->AttachData(pkTexture, 8, 8);
        pkSecond->AttachData(pkTexture, 4, 4);
    }
    EXPECT_EQ(TextureTestRenderer::ms_uiLiveData, 4u);
    // Deleting the first renderer removes its record from each texture and leaves the second
    // renderer's record alone at the head.
    delete pkFirst;
    EXPECT_EQ(TextureTestRenderer::ms_uiLiveData, 2u);
    for (SgTexture* pkTexture : {spA.Get(), spB.Get()}) {
        ASSERT_NE(pkTexture->GetRendererData(), nullptr);
        EXPECT_EQ(static_cast<TextureTestRenderer::Data*>(pkTexture->GetRendererData())->m_pkRenderer, pkSecond);
        EXPECT_EQ(pkTexture->GetRendererData()->GetNext(), nullptr);
    }
    // With the second renderer gone, no texture holds any record.
    delete pkSecond;
    EXPECT_EQ(spA->GetRendererData(), nullptr);
    EXPECT_EQ(TextureTestRenderer::ms_uiLiveData, 0u);
}

TEST(SgTexture, DefaultLoadOptionsAndViewerLines) {
    const SgTexture::LoadOptions kDefault;
    EXPECT_EQ(kDefault.m_uiPixelLayout, 5u);
    EXPECT_EQ(kDefault.m_uiMipMapMode, 2u);
    EXPECT_EQ(kDefault.m_uiAlphaFormat, 3u);
    // Default-constructed options must equal the global defaults until those are set.
    EXPECT_EQ(SgTexture::GetDefaultLoadOptions(), kDefault);
    SgTexture::SetDefaultLoadOptions({1, 0, 2});
    EXPECT_EQ(SgTexture::GetDefaultLoadOptions(), (SgTexture::LoadOptions{1, 0, 2}));
    // The globals reset puts the default options back.
    SgTextureGlobals::ResetForTests();
    EXPECT_EQ(SgTexture::GetDefaultLoadOptions(), kDefault);

    // Cloning shares a texture.
    SgPointer<SgTexture> spTexture = new PlainTexture;
    spTexture->SetName("wood");
    // Clone hands back the same object rather than a copy.
    SgPointer<SgObject> spClone = spTexture->Clone();
    EXPECT_EQ(spClone.Get(), spTexture.Get());

    SgTArray<char*> kLines(8, 8);
    spTexture->GetViewerStrings(kLines);
    // The texture's own lines end the list: its name entry, then its class header last.
    ASSERT_GE(kLines.GetSize(), 2u);
    EXPECT_STREQ(kLines.GetAt(kLines.GetSize() - 1), "--- SgTexture ---");
    EXPECT_STREQ(kLines.GetAt(kLines.GetSize() - 2), "m_pName = wood");
    // The lines are heap strings and must be freed through SgDeleteViewerStrings.
    SgDeleteViewerStrings(kLines);
}

TEST(SgRenderedTexture, IsMadeOnlyWithAPowerOfTwoSizeAndARendererThatMakesTheTarget) {
    RecordingRenderer kRenderer;
    // The live object count taken here lets the test check that rejected calls leave no object
    // behind.
    const unsigned int uiLive = SgRefObject::GetLiveObjectCount();
    struct BadSize {
        unsigned int uiWidth, uiHeight;
    };
    // A zero side or a side that is not a power of two is rejected, as is a null renderer, before
    // the renderer is ever called.
    for (const BadSize& kSize : {BadSize{0, 64}, BadSize{64, 0}, BadSize{96, 64}, BadSize{64, 96}}) {
        EXPECT_EQ(SgRenderedTexture::Create(kSize.uiWidth, kSize.uiHeight, &kRenderer), nullptr);
    }
    EXPECT_EQ(SgRenderedTexture::Create(64, 64, nullptr), nullptr);
    EXPECT_TRUE(kRenderer.Log().empty());
    EXPECT_EQ(SgRefObject::GetLiveObjectCount(), uiLive);

    // 256 x 128 passes because each side is a power of two on its own; the two sides need not
    // match.
    SgPointer<SgRenderedTexture> spTarget = SgRenderedTexture::Create(256, 128, &kRenderer, {2, 0, 1});
    ASSERT_NE(spTarget, nullptr);
    EXPECT_EQ(kRenderer.TakeLog(), (std::vector<std::string>{"PrepareRenderedTexture(obj1)"}));
    EXPECT_EQ(kRenderer.Describe(spTarget), "obj1");
    EXPECT_EQ(spTarget->GetWidth(), 256u);
    EXPECT_EQ(spTarget->GetHeight(), 128u);
    EXPECT_EQ(spTarget->GetLoadOptions(), (SgTexture::LoadOptions{2, 0, 1}));
    // Create keeps no reference of its own; the only one is held by spTarget.
    EXPECT_EQ(spTarget->GetRefCount(), 1u);
    EXPECT_EQ(SgTexture::GetListHead(), spTarget.Get());
    // Options passed to Create apply to that target only, and the rendered defaults stay
    // default-constructed.
    EXPECT_EQ(SgRenderedTexture::GetRenderedDefaultLoadOptions(), SgTexture::LoadOptions());

    // A target the renderer cannot make is not kept.
    kRenderer.SetResult("PrepareRenderedTexture", false);
    EXPECT_EQ(SgRenderedTexture::Create(32, 32, &kRenderer), nullptr);
    // The failed target is freed, so only spTarget adds to the live count, and it is not left on
    // the texture list.
    EXPECT_EQ(SgRefObject::GetLiveObjectCount(), uiLive + 1);
    EXPECT_EQ(spTarget->GetListNext(), nullptr);

    // Rendered textures are textures by RTTI, and the cube map records the rendered texture as its
    // base type.
    EXPECT_TRUE(spTarget->IsKindOf(&SgTexture::ms_RTTI));
    EXPECT_STREQ(SgRenderedCubeMap::ms_RTTI.GetName(), "SgRenderedCubeMap");
    EXPECT_EQ(SgRenderedCubeMap::ms_RTTI.GetBaseType(), &SgRenderedTexture::ms_RTTI);
}
