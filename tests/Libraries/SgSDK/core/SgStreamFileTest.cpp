#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgTextureHooks.h"
#include "Libraries/vesksupport2/VeskFileSystem.h"
#include "tests/Libraries/SgSDK/support/SgSceneFileWriter.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Data roots of its own for each test, with "file:" looking into them, and a stream that has
// loaded the scene file data\tracks\city.vrf.
class SgTextureSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(m_kGame);
        setenv("PELVOR_USER_DIR", m_kUser.c_str(), 1);
        setenv("PELVOR_DATA", m_kGame.c_str(), 1);
        VeskFileSystemShutdown();
        VeskFileSystemStartup();
        ASSERT_EQ(VeskFileAddFolder("file:", ".\\"), 0);
        ASSERT_TRUE(SgLoadSceneBytes(m_kStream, SgSceneFileWriter().Write(), "data\\tracks\\city.vrf"));
    }
    void TearDown() override {
        SgTextureHooks::Reset();
        SgStream::SetTextureFolder(nullptr);
        unsetenv("PELVOR_USER_DIR");
        unsetenv("PELVOR_DATA");
        VeskFileSystemShutdown();
        VeskFileSystemStartup();
    }

    void Put(const std::string& kPath) {
        const fs::path kFull = fs::path(m_kGame) / kPath;
        fs::create_directories(kFull.parent_path());
        ASSERT_TRUE(WriteWholeFile(kFull.string(), "image"));
    }
    // The resolved name, or "-" when nothing was found (the name must then be unchanged).
    std::string Resolve(const char* pcName) {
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

TEST_F(SgTextureSearchTest, CandidatesOfTheDefaultOptionsInOrder) {
    EXPECT_EQ(Resolve("maps\\wood.bmp"), "-");
    Put("data/tracks/wood.bmp");
    EXPECT_EQ(Resolve("maps\\wood.bmp"), "data\\tracks\\wood.bmp");
    Put("maps/wood.bmp");
    EXPECT_EQ(Resolve("maps\\wood.bmp"), "maps\\wood.bmp");
    Put("data/tracks/maps/wood.bmp");
    EXPECT_EQ(Resolve("maps\\wood.bmp"), "data\\tracks\\maps\\wood.bmp");
}

TEST_F(SgTextureSearchTest, FoundNamesAreLowerCase) {
    Put("Data/Tracks/Maps/WOOD.Bmp");
    // The separators are kept as the names give them.
    EXPECT_EQ(Resolve("MAPS/Wood.BMP"), "data\\tracks\\maps/wood.bmp");
}

TEST_F(SgTextureSearchTest, TextureFolderAndSearchFoldersComeLast) {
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

TEST_F(SgTextureSearchTest, AlternativeExtensionsReplaceTheNamesOwn) {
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

TEST_F(SgTextureSearchTest, OptionBitsChooseTheCandidates) {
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
        s_kOptions.m_auiWords[0] = kCase.uiFlags;
        EXPECT_EQ(Resolve("maps\\wood.bmp"), kCase.pcExpected) << kCase.uiFlags;
    }
}
