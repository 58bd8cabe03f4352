/*
 * Tests the global texture hook table and the one-time registration of animation key types.
 * Install replaces only the entries that are set, and Reset restores the defaults, so the install
 * test resets before it ends and later tests see the defaults.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Libraries/SgSDK/core/SgKeyTypeRegistration.h"
#include "Libraries/SgSDK/core/SgTextureHooks.h"

TEST(SgTextureHooks, DefaultsAreTheBaseBehaviour) {
    EXPECT_EQ(SgTextureHooks::GetFileSearchOptions().m_auiWords[0], 0xFFu);
    EXPECT_EQ(SgTextureHooks::GetFileSearchOptions().m_auiWords[1], 0u);
    EXPECT_EQ(SgTextureHooks::GetFileSearchOptions().m_auiWords[3], 0u);
    EXPECT_EQ(SgTextureHooks::GetSearchFolderCount(), 0);
    EXPECT_EQ(SgTextureHooks::GetAlternateExtensionCount(), 0);
    EXPECT_EQ(SgTextureHooks::LoadPendingTextures(), 0);
}

TEST(SgTextureHooks, InstalledFunctionsReplaceOnlyTheirEntries) {
    static const char* const s_apcFolders[] = {"textures", "shared\\maps"};
    // Static storage, because the hook lambdas below capture nothing and so convert to plain
    // function pointers.
    static const SgFileSearchOptions s_kOptions = {{0x81u, 0u, 0u, 0u}};
    // Value-initialising the table leaves every entry null, and null entries keep the default
    // behaviour, as the alternate-extension and pending-texture results show.
    SgTextureHooks::Table kTable = {};
    kTable.m_pfnGetSearchFolderCount = [] { return 2; };
    kTable.m_pfnGetSearchFolder = [](int iIndex) { return s_apcFolders[iIndex]; };
    kTable.m_pfnGetFileSearchOptions = [] { return &s_kOptions; };
    SgTextureHooks::Install(kTable);
    EXPECT_EQ(SgTextureHooks::GetSearchFolderCount(), 2);
    EXPECT_STREQ(SgTextureHooks::GetSearchFolder(1), "shared\\maps");
    EXPECT_EQ(SgTextureHooks::GetFileSearchOptions().m_auiWords[0], 0x81u);
    EXPECT_EQ(SgTextureHooks::GetAlternateExtensionCount(), 0);
    EXPECT_EQ(SgTextureHooks::LoadPendingTextures(), 0);
    SgTextureHooks::Reset();
    EXPECT_EQ(SgTextureHooks::GetSearchFolderCount(), 0);
    EXPECT_EQ(SgTextureHooks::GetFileSearchOptions().m_auiWords[0], 0xFFu);
}

TEST(SgKeyTypeRegistration, EachKindRegistersOnce) {
    // The engine's start-up has registered them already.
    EXPECT_FALSE(RegisterFloatKeyType());
    EXPECT_FALSE(RegisterPosKeyType());
    EXPECT_FALSE(RegisterRotKeyType());
    EXPECT_FALSE(RegisterColorKeyType());
    // After the reset each kind registers once more in any order, and registering one kind does
    // not mark another; the test ends with all four registered again.
    ResetKeyTypeRegistrationsForTests();
    EXPECT_TRUE(RegisterColorKeyType());
    EXPECT_FALSE(RegisterColorKeyType());
    EXPECT_TRUE(RegisterRotKeyType());
    EXPECT_TRUE(RegisterPosKeyType());
    EXPECT_TRUE(RegisterFloatKeyType());
    EXPECT_FALSE(RegisterFloatKeyType());
}
