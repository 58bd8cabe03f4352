#pragma once
// Fixture of the game tests that read data files: a user root and a game root of the test's own,
// "file:" mounted on both, and a fresh INI cache and file system before and after.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/VeskFileSystem.h"
#include "game/physics/CPhysicalGlobalOptions.h"
#include "tests/support/TempDir.h"

class GameDataDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(game);
        setenv("PELVOR_USER_DIR", user.c_str(), 1);
        setenv("PELVOR_DATA", game.c_str(), 1);
        Restart();
        ASSERT_EQ(VeskFileAddFolder("file:", ""), 0);
    }
    void TearDown() override {
        unsetenv("PELVOR_USER_DIR");
        unsetenv("PELVOR_DATA");
        Restart();
        CPhysicalGlobalOptions::Destroy();
    }
    static void Restart() {
        CVeskIniFileSystem::DestroyDefault();
        VeskFileSystemShutdown();
        VeskFileSystemStartup();
    }
    void Put(const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(game + "/" + path).parent_path());
        ASSERT_TRUE(WriteWholeFile(game + "/" + path, bytes));
    }

    TempDir dir;
    const std::string user = dir / "user";
    const std::string game = dir / "game";
};
