/*
 * Tests loading scene files by name through the engine file layer, and resolving texture names
 * against a loaded scene. Each test gets fresh user and game roots in a temporary directory, a
 * restarted file system, and a stream that has loaded data\tracks\city.vrf, so the scene's folder
 * is data\tracks. Resolve copies a name, lets ResolveTexturePath rewrite the copy, and checks that
 * a miss leaves it untouched. Hooks and the texture folder set by a test are undone in TearDown,
 * which also restarts the file system for the next test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgStringExtraData.h"
#include "Libraries/SgSDK/core/SgTextureHooks.h"
#include "Libraries/vesksupport2/VeskFileSystem.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Data roots of its own for each test, with "file:" looking into them, and a stream that has
// loaded the scene file data\tracks\city.vrf from there.
class SgStreamFileTest : public ::testing::Test {
protected:
    // The variables are set before the file system is restarted, so the restart sees the new
    // roots. The scene file must exist on disk before the stream loads it.
    void SetUp() override {
        fs::create_directories(m_kGame);
        setenv("PELVOR_USER_DIR", m_kUser.c_str(), 1);
        setenv("PELVOR_DATA", m_kGame.c_str(), 1);
        VeskFileSystemShutdown();
        VeskFileSystemStartup();
        ASSERT_EQ(VeskFileAddFolder("file:", ".\\"), 0);
        fs::create_directories(m_kGame + "/data/tracks");
        ASSERT_TRUE(SgSceneFileWriter().WriteFile(m_kGame + "/data/tracks/city.vrf"));
        ASSERT_TRUE(m_kStream.Load("data\\tracks\\city.vrf")) << SgStream::LastErrorText();
    }
    // Hooks, the texture folder and the file system roots are global, so each is reset here;
    // otherwise the next test would search with this test's state.
    void TearDown() override {
        SgTextureHooks::Reset();
        SgStream::SetTextureFolder(nullptr);
        unsetenv("PELVOR_USER_DIR");
        unsetenv("PELVOR_DATA");
        VeskFileSystemShutdown();
        VeskFileSystemStartup();
    }

    // Writes a small file at a path under the game root and creates its folders. The resolution
    // tests only need the file to exist.
    void Put(const std::string& kPath) {
        const fs::path kFull = fs::path(m_kGame) / kPath;
        fs::create_directories(kFull.parent_path());
        ASSERT_TRUE(WriteWholeFile(kFull.string(), "image"));
    }
    // The resolved name, or "-" when nothing was found (the name must then be unchanged).
    std::string Resolve(const char* pcName) {
        // ResolveTexturePath rewrites the buffer in place, so it gets a copy, which is freed once
        // the result has been taken into a std::string.
        char* pcFileName = SgCopyCString(pcName);
        const bool bFound = m_kStream.ResolveTexturePath(pcFileName);
        std::string kResult = bFound ? pcFileName : "-";
        if (!bFound) {
            EXPECT_STREQ(pcFileName, pcName);
        }
        SgFreeCString(pcFileName);
        return kResult;
    }

    TempDir m_kDir;
    const std::string m_kUser = m_kDir / "user";
    const std::string m_kGame = m_kDir / "game";
    SgStream m_kStream;
};

}  // namespace

namespace {
int g_iPendingTextureCalls = 0;
}  // namespace

TEST_F(SgStreamFileTest, ScenesLoadByNameAndMissingOnesFail) {
    SgTextureHooks::Table kTable = {};
    kTable.m_pfnLoadPendingTextures = [] {
        ++g_iPendingTextureCalls;
        return 0;
    };
    SgTextureHooks::Install(kTable);
    // Put only makes the menus folder here; the writer replaces the file's contents on the next
    // line.
    Put("menus/Title.VRF");
    SgSceneFileWriter kWriter(SgStream::OLDEST_VERSION);
    kWriter.AddTopLevelObject(new SgStringExtraData("title"));
    ASSERT_TRUE(kWriter.WriteFile(m_kGame + "/menus/Title.VRF"));

    SgStream kStream;
    // The name differs in letter case from menus/Title.VRF on disk, yet the file is found, and
    // GetFileName keeps the name as it was asked for.
    ASSERT_TRUE(kStream.Load("MENUS\\title.vrf")) << SgStream::LastErrorText();
    EXPECT_STREQ(kStream.GetFileName(), "MENUS\\title.vrf");
    EXPECT_EQ(kStream.GetFileVersion(), SgStream::OLDEST_VERSION);
    ASSERT_EQ(kStream.GetTopLevelObjectCount(), 1u);
    EXPECT_STREQ(static_cast<SgStringExtraData*>(kStream.GetTopLevelObjectAt(0))->GetValue(), "title");
    EXPECT_EQ(g_iPendingTextureCalls, 1);

    // A file that does not open prepares no textures.
    SgStream kMissing;
    EXPECT_FALSE(kMissing.Load("menus\\missing.vrf"));
    EXPECT_EQ(SgStream::LastErrorCode(), 1);
    EXPECT_STREQ(SgStream::LastErrorText(), "menus\\missing.vrf cannot load file");
    EXPECT_EQ(g_iPendingTextureCalls, 1);

    // A file that opens but is no scene file does.
    Put("menus/notes.txt");
    EXPECT_FALSE(kMissing.Load("menus\\notes.txt"));
    EXPECT_EQ(SgStream::LastErrorCode(), 2);
    EXPECT_EQ(g_iPendingTextureCalls, 2);
}

// Save writes by engine name, and Load finds the file again with forward slashes and other letter
// case. IsEqual compares the loaded object with the saved one.
TEST_F(SgStreamFileTest, WriterSavesThroughTheEngineFileLayer) {
    SgPointer<SgStringExtraData> spText = new SgStringExtraData("saved");
    SgSceneFileWriter kWriter;
    kWriter.AddTopLevelObject(spText);
    ASSERT_TRUE(kWriter.Save("saves\\scene.vrf"));
    SgStream kStream;
    ASSERT_TRUE(kStream.Load("saves/SCENE.vrf")) << SgStream::LastErrorText();
    ASSERT_EQ(kStream.GetTopLevelObjectCount(), 1u);
    EXPECT_TRUE(kStream.GetTopLevelObjectAt(0)->IsEqual(spText));
}

TEST_F(SgStreamFileTest, CandidatesOfTheDefaultOptionsInOrder) {
    // Highest first, the candidates are the scene folder plus the name, then the name as given,
    // then the scene folder plus the bare file name. Each Put adds a better candidate, so the
    // result climbs that list.
    EXPECT_EQ(Resolve("maps\\wood.bmp"), "-");
    Put("data/tracks/wood.bmp");
    EXPECT_EQ(Resolve("maps\\wood.bmp"), "data\\tracks\\wood.bmp");
    Put("maps/wood.bmp");
    EXPECT_EQ(Resolve("maps\\wood.bmp"), "maps\\wood.bmp");
    Put("data/tracks/maps/wood.bmp");
    EXPECT_EQ(Resolve("maps\\wood.bmp"), "data\\tracks\\maps\\wood.bmp");
}

// The scene-folder prefix is joined with backslashes, and the whole result is lowercased, so
// MAPS/Wood.BMP becomes data\tracks\maps/wood.bmp.
TEST_F(SgStreamFileTest, FoundNamesAreLowerCase) {
    Put("data/tracks/MAPS/Wood.BMP");
    // The separators are kept as the names give them.
    EXPECT_EQ(Resolve("MAPS/Wood.BMP"), "data\\tracks\\maps/wood.bmp");
}

// Neither scene-folder candidate exists, so the search folders decide. The first folder wins once
// its file is there, and a set texture folder wins over both. A folder that ends in a separator is
// joined as given (extra/two/wood.bmp), extra\one gets a backslash, and Shared comes back
// lowercased.
TEST_F(SgStreamFileTest, TextureFolderAndSearchFoldersComeLast) {
    static const char* const s_apcFolders[] = {"extra\\one", "extra/two/"};
    SgTextureHooks::Table kTable = {};
    kTable.m_pfnGetSearchFolderCount = [] { return 2; };
    kTable.m_pfnGetSearchFolder = [](int iIndex) { return s_apcFolders[iIndex]; };
    SgTextureHooks::Install(kTable);

    Put("extra/two/wood.bmp");
    EXPECT_EQ(Resolve("maps\\wood.bmp"), "extra/two/wood.bmp");
    Put("extra/one/wood.bmp");
    EXPECT_EQ(Resolve("maps\\wood.bmp"), "extra\\one\\wood.bmp");
    Put("shared/wood.bmp");
    SgStream::SetTextureFolder("Shared");
    EXPECT_EQ(Resolve("maps\\wood.bmp"), "shared\\wood.bmp");
}

// The alternate .DDS matches wood.dds on disk once lowercased, replacing .bmp in the
// scene-folder-plus-name candidate.
TEST_F(SgStreamFileTest, AlternativeExtensionsReplaceTheNamesOwn) {
    static const char* const s_apcExtensions[] = {".tga", ".longer", ".d.s", ".DDS"};
    SgTextureHooks::Table kTable = {};
    kTable.m_pfnGetAlternateExtensionCount = [] { return 4; };
    kTable.m_pfnGetAlternateExtension = [](int iIndex) { return s_apcExtensions[iIndex]; };
    SgTextureHooks::Install(kTable);

    Put("data/tracks/maps/wood.dds");
    EXPECT_EQ(Resolve("maps\\wood.bmp"), "data\\tracks\\maps\\wood.dds");
    // Only names with an extension of a dot and three characters get alternatives.
    EXPECT_EQ(Resolve("maps\\wood.jpeg"), "-");
    EXPECT_EQ(Resolve("maps\\wood"), "-");
    // The name's own extension comes first.
    Put("wood.bmp");
    EXPECT_EQ(Resolve("wood.bmp"), "wood.bmp");
}

// From the cases: 0xFF reaches the scene folder plus the name. Bit 7 with 0x20 reaches only the
// scene folder plus the bare file name. 0x01 with 0x04 under bit 7 reaches neither file.
TEST_F(SgStreamFileTest, OptionBitsChooseTheCandidates) {
    static SgFileSearchOptions s_kOptions = {};
    SgTextureHooks::Table kTable = {};
    kTable.m_pfnGetFileSearchOptions = [] { return static_cast<const SgFileSearchOptions*>(&s_kOptions); };
    SgTextureHooks::Install(kTable);
    Put("data/tracks/maps/wood.bmp");
    Put("data/tracks/wood.bmp");

    struct Case {
        uint32_t uiFlags;
        const char* pcExpected;
    };
    const Case akCases[] = {
        {0xFF, "data\\tracks\\maps\\wood.bmp"},
        {0x80 | 0x20, "data\\tracks\\wood.bmp"},
        {0x80 | 0x01 | 0x04, "-"},
        {0x7F, "-"},  // without bit 7 the name itself is never searched
        {0x00, "-"},
    };
    for (const Case& kCase : akCases) {
        // The hook hands out a pointer to the static options, so writing word 0 here changes the
        // search without installing the table again.
        s_kOptions.m_auiWords[0] = kCase.uiFlags;
        EXPECT_EQ(Resolve("maps\\wood.bmp"), kCase.pcExpected) << kCase.uiFlags;
    }
}
