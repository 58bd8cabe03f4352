/*
 * Tests the shell's geometry and texture caches and the loader hooks that pass texture search
 * settings to the SgSDK. Geometry tests write small scene files with WriteSceneFile and ask
 * CVeskSgGeometryCache for named objects by file, object name and key. Texture tests run under
 * TextureFixture, which turns preloading on, installs the scene loader hooks and holds a
 * PreparingRenderer. The renderer's list of prepared names shows when, and in what order, textures
 * reach it. Shared textures are purged at tear-down, so each texture test starts with an empty
 * shared map.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgSharedTextureMap.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/render/SgSourceTexture.h"
#include "Libraries/SgSDK/render/SgTexturingProperty.h"
#include "shell/CVeskSgGeometryCache.h"
#include "shell/CVeskSgLoaderHooks.h"
#include "shell/CVeskSgScene.h"
#include "shell/CVeskSgTextureCache.h"
#include "tests/Libraries/SgSDK/support/RecordingRenderer.h"
#include "tests/shell/SceneTestSupport.h"

namespace {

// Keeps device data on each texture it prepares, as a real renderer does, and lists the file
// names in the order it prepared them.
class PreparingRenderer : public RecordingRenderer {
public:
    // Data is the device data attached to a prepared texture; it reports a 1 x 1 size.
    class Data : public SgTexture::RendererData {
    public:
        explicit Data(SgTexture* pkTexture) : RendererData(pkTexture) {}
        unsigned int GetWidth() const override { return 1; }
        unsigned int GetHeight() const override { return 1; }
    };

    // Every call is recorded, including failed ones, with an empty name for a texture that has
    // none. Data is attached only when the texture has none, so preparing it again adds no more.
    bool PrepareTexture(SgSourceTexture* pkTexture) override {
        m_kPrepared.emplace_back(pkTexture->GetFileName() ? pkTexture->GetFileName() : "");
        if (m_bFail) return false;
        if (!pkTexture->GetRendererData()) pkTexture->AddRendererData(new Data(pkTexture));
        return true;
    }

    std::vector<std::string> m_kPrepared;
    // When set, every PrepareTexture call fails after it has been recorded.
    bool m_bFail = false;
};

class TextureFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The preload setting is global, so its value is saved here and restored in TearDown.
        m_bPreload = SgSourceTexture::GetPreloadTextures();
        SgSourceTexture::SetPreloadTextures(true);
        InstallSceneLoaderHooks();
    }
    void TearDown() override {
        // Shared textures are purged first, while the renderer is still held; the renderer is
        // released after that and the preload flag restored.
        SgPurgeSharedTextures();
        m_spRenderer = nullptr;
        SgSourceTexture::SetPreloadTextures(m_bPreload);
    }

    SgPointer<PreparingRenderer> m_spRenderer = new PreparingRenderer;
    bool m_bPreload = true;
};

// A scene file of a node whose texturing property names the image.
std::string WriteTexturedScene(const SceneDataRoots& kDir, const std::string& kName, std::initializer_list<const char*> kImages) {
    // Each image gets its own holder node, named after the image, carrying a texturing property
    // whose base texture is that file. All holders hang under Root.
    SgPointer<SgNode> spRoot = MakeNode("Root");
    for (const char* pcImage : kImages) {
        SgPointer<SgTexturingProperty> spProperty = new SgTexturingProperty;
        spProperty->SetBaseTexture(SgSourceTexture::CreateFromFile(pcImage, {5, 2, 3}));
        SgPointer<SgNode> spHolder = MakeNode(pcImage);
        spHolder->AttachProperty(spProperty);
        spRoot->AttachChild(spHolder);
    }
    return WriteSceneFile(kDir, kName, {spRoot});
}

// A file whose top node "Props" holds "Cone" (with a child) and "Flag".
std::string WriteProps(const SceneDataRoots& kDir, const char* pcConeChild) {
    // The child of Cone is named by the caller, so a reader can tell which version of the file it
    // got.
    return WriteSceneFile(
        kDir, "props.vrf",
        {MakeNode("Props", nullptr, {MakeNode("Cone", nullptr, {MakeNode(pcConeChild)}), MakeNode("Flag")})});
}

// Assumes the node's first child is an SgNode. It tells Tip from Changed, that is, which write of
// props.vrf a node came from.
const char* FirstChildName(SgNode* pkNode) { return SgDynamicCast<SgNode>(pkNode->GetAt(0))->GetName(); }

}  // namespace

// Object names and keys match regardless of case, so "cone"/"CONE" and "a"/"A" hit one entry. Each
// request gets its own clone of the master loaded first, attached to the parent when one is
// passed.
TEST(CVeskSgGeometryCache, RequestsGetClonesOfOneMasterPerKey) {
    SceneDataRoots kDir;
    const std::string kFile = WriteProps(kDir, "Tip");
    CVeskRCPtr<CVeskSgGeometryCache> spCache = new CVeskSgGeometryCache(false, false);
    SgPointer<SgNode> spParent = MakeNode("Parent");
    SgPointer<SgNode> spFirst;
    SgPointer<SgNode> spSecond;
    ASSERT_TRUE(spCache->GetObject(kFile.c_str(), spParent, "cone", spFirst, "a", false));
    // The file changes on disk: the cache does not read it again for the same key.
    WriteProps(kDir, "Changed");
    ASSERT_TRUE(spCache->GetObject(kFile.c_str(), nullptr, "CONE", spSecond, "A", false));
    EXPECT_NE(spFirst.Get(), spSecond.Get());
    EXPECT_STREQ(spFirst->GetName(), "Cone");
    EXPECT_STREQ(FirstChildName(spSecond), "Tip");
    EXPECT_EQ(spFirst->GetParent(), spParent.Get());
    EXPECT_EQ(spSecond->GetParent(), nullptr);
    EXPECT_EQ(spCache->GetEntryCount(), 1);
    // Moving and detaching the first clone leaves the second at the origin, so the clones share no
    // transform.
    spFirst->SetTranslate(SgPoint3(5.0f, 0.0f, 0.0f));
    DetachFromParent(spFirst);
    EXPECT_EQ(spSecond->GetTranslate(), SgPoint3(0.0f, 0.0f, 0.0f));

    // Another key loads the file again.
    SgPointer<SgNode> spThird;
    ASSERT_TRUE(spCache->GetObject(kFile.c_str(), nullptr, "Cone", spThird, "b", false));
    EXPECT_STREQ(FirstChildName(spThird), "Changed");
    EXPECT_EQ(spCache->GetEntryCount(), 2);

    SgPointer<SgNode> spRoot;
    // VESK_ROOT_OBJECT_NAME asks for the file's top node rather than a named child.
    ASSERT_TRUE(spCache->GetObject(kFile.c_str(), nullptr, VESK_ROOT_OBJECT_NAME.GetText(), spRoot, "a", false));
    EXPECT_STREQ(spRoot->GetName(), "Props");

    SgPointer<SgNode> spMissing = spThird;
    // A failed lookup, whether by unknown object or unknown file, returns false and leaves the out
    // pointer as it was, here still spThird.
    EXPECT_FALSE(spCache->GetObject(kFile.c_str(), nullptr, "Nothing", spMissing, "a", false));
    EXPECT_FALSE(spCache->GetObject("none.vrf", nullptr, "Cone", spMissing, "a", false));
    EXPECT_EQ(spMissing.Get(), spThird.Get());
}

TEST(CVeskSgGeometryCache, NoCacheReadsEveryTimeAndKeptStreamsReadOnce) {
    SceneDataRoots kDir;
    const std::string kFile = WriteProps(kDir, "Tip");
    // The first cache keeps no entries and reads the file anew on each request. The second keeps
    // the loaded stream for GetStreamObject.
    CVeskRCPtr<CVeskSgGeometryCache> spNoCache = new CVeskSgGeometryCache(false, true);
    CVeskRCPtr<CVeskSgGeometryCache> spKept = new CVeskSgGeometryCache(true, false);
    SgPointer<SgNode> spNode;
    ASSERT_TRUE(spNoCache->GetObject(kFile.c_str(), nullptr, "Cone", spNode, "", true));
    ASSERT_TRUE(spKept->GetObject(kFile.c_str(), nullptr, "Cone", spNode, "", false));
    EXPECT_EQ(spNoCache->GetEntryCount(), 0);

    WriteProps(kDir, "Changed");
    ASSERT_TRUE(spNoCache->GetObject(kFile.c_str(), nullptr, "Cone", spNode, "", false));
    EXPECT_STREQ(FirstChildName(spNode), "Changed");
    // A second object of the kept file comes from the stream read before the change.
    EXPECT_STREQ(SgDynamicCast<SgNode>(spKept->GetStreamObject(kFile.c_str(), "cone"))->GetName(), "Cone");
    EXPECT_STREQ(FirstChildName(SgDynamicCast<SgNode>(spKept->GetStreamObject(kFile.c_str(), "Cone"))), "Tip");
    EXPECT_STREQ(SgDynamicCast<SgNode>(spKept->GetStreamObject(kFile.c_str(), VESK_ROOT_OBJECT_NAME.GetText()))->GetName(),
                 "Props");
    // A missing file gives nullptr, and asking again gives nullptr again.
    EXPECT_EQ(spKept->GetStreamObject("none.vrf", "Cone"), nullptr);
    EXPECT_EQ(spKept->GetStreamObject("none.vrf", "Cone"), nullptr);
}

TEST_F(TextureFixture, TextureCacheFindsOneTextureWhateverTheSpelling) {
    CVeskSgTextureCache kCache;
    // Names match whatever their case and slash direction. The texture is made and prepared once,
    // under the name lower-cased with forward slashes, as m_kPrepared shows.
    SgSourceTexture* pkUpper = kCache.GetTexture("MAPS\\CARS\\WOOD.BMP");
    ASSERT_NE(pkUpper, nullptr);
    EXPECT_EQ(kCache.GetTexture("maps/cars/wood.bmp"), pkUpper);
    EXPECT_EQ(kCache.FindTexture("Maps/Cars\\Wood.bmp"), pkUpper);
    EXPECT_EQ(kCache.GetEntryCount(), 1);
    EXPECT_EQ(m_spRenderer->m_kPrepared, (std::vector<std::string>{"maps/cars/wood.bmp"}));

    // A second cache finds it through the shared map.
    CVeskSgTextureCache kOther;
    EXPECT_EQ(kOther.GetTexture("maps\\cars\\wood.bmp"), pkUpper);
    EXPECT_EQ(kOther.FindTexture("sky.bmp"), nullptr);
    // The renderer is not asked to prepare the texture a second time.
    EXPECT_EQ(m_spRenderer->m_kPrepared.size(), 1u);
}

// A failed texture keeps its single entry, and each request prepares it again: five requests mean
// five prepare calls. Once the renderer works, a request in another case returns that same entry.
TEST_F(TextureFixture, FailedTextureIsTriedAgainWithoutGrowingTheCache) {
    CVeskSgTextureCache kCache;
    m_spRenderer->m_bFail = true;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(kCache.GetTexture("Broken.bmp"), nullptr);
    EXPECT_EQ(kCache.GetEntryCount(), 1);
    EXPECT_EQ(m_spRenderer->m_kPrepared.size(), 5u);
    m_spRenderer->m_bFail = false;
    SgSourceTexture* pkTexture = kCache.GetTexture("broken.bmp");
    ASSERT_NE(pkTexture, nullptr);
    EXPECT_EQ(kCache.FindTexture("BROKEN.BMP"), pkTexture);
    EXPECT_EQ(kCache.GetEntryCount(), 1);
}

TEST_F(TextureFixture, PendingTexturesArePreparedOnceInNameOrder) {
    // With preloading off, textures are only gathered as pending, and with none pending the count
    // is 0.
    SgSourceTexture::SetPreloadTextures(false);
    EXPECT_EQ(LoadPendingTextures(), 0);
    EXPECT_TRUE(m_spRenderer->m_kPrepared.empty());

    SceneDataRoots kDir;
    const std::string kFirst = WriteTexturedScene(kDir, "first.vrf", {"maps\\b.bmp", "Maps\\A.bmp"});
    const std::string kSecond = WriteTexturedScene(kDir, "second.vrf", {"MAPS/B.BMP"});
    SgStream kStream;
    ASSERT_TRUE(kStream.Load(kFirst.c_str())) << SgStream::LastErrorText();
    // Loading the file leaves both textures prepared in name order, A before b, not in the order
    // the file lists them. Each is prepared under the spelling it was written with.
    EXPECT_EQ(m_spRenderer->m_kPrepared, (std::vector<std::string>{"Maps\\A.bmp", "maps\\b.bmp"}));

    SgStream kAgain;
    ASSERT_TRUE(kAgain.Load(kSecond.c_str())) << SgStream::LastErrorText();
    // MAPS/B.BMP matches the texture already made from maps\b.bmp, so nothing new is prepared and
    // nothing stays pending.
    EXPECT_EQ(m_spRenderer->m_kPrepared.size(), 2u);
    EXPECT_EQ(LoadPendingTextures(), 0);

    // A texture that no renderer accepts is counted each time it is pending.
    m_spRenderer->m_bFail = true;
    // late.bmp enters the shared map directly and fails to prepare, so it stays pending and is
    // counted.
    SgAddSharedTexture("late.bmp", SgSourceTexture::CreateFromFile("late.bmp", {5, 2, 3}));
    EXPECT_EQ(LoadPendingTextures(), 1);
}

TEST(CVeskSgLoaderHooks, SearchSettingsComeFromTheShellsLists) {
    InstallSceneLoaderHooks();
    // Right after the hooks are installed, option word 0 is 0xFF and there are no search folders
    // or extensions.
    EXPECT_EQ(SgTextureHooks::GetFileSearchOptions().m_auiWords[0], 0xFFu);
    EXPECT_EQ(SgTextureHooks::GetSearchFolderCount(), 0);
    EXPECT_EQ(SgTextureHooks::GetAlternateExtensionCount(), 0);

    CVeskSgLoaderHooksState& kState = CVeskSgLoaderHooksState::Get();
    // Entries added to the shared state's lists show through the SgTextureHooks getters at once.
    // With one options entry pushed, its first word is the one returned.
    kState.m_kSearchFolders.emplace_back("textures\\cars");
    kState.m_kAlternateExtensions.emplace_back(".dds");
    kState.m_kOptionStack.push_back({{0x22u, 0u, 0u, 0u}});
    EXPECT_EQ(SgTextureHooks::GetSearchFolderCount(), 1);
    EXPECT_STREQ(SgTextureHooks::GetSearchFolder(0), "textures\\cars");
    EXPECT_STREQ(SgTextureHooks::GetAlternateExtension(0), ".dds");
    EXPECT_EQ(SgTextureHooks::GetFileSearchOptions().m_auiWords[0], 0x22u);
    CVeskSgLoaderHooksState::ResetForTests();
    EXPECT_EQ(SgTextureHooks::GetFileSearchOptions().m_auiWords[0], 0xFFu);
}
