#pragma once
// A per-test pair of data roots (user and game folders, both empty) with "file:" mounted on them,
// and a fresh file layer: the engine's file tests read and write real files through them.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>

#include "Libraries/SgSDK/core/SgSystem.h"
#include "Libraries/vesksupport2/VeskFileSystem.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDir.h"

class SgFileTestRoots : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(game);
        setenv("PELVOR_USER_DIR", user.c_str(), 1);
        setenv("PELVOR_DATA", game.c_str(), 1);
        Restart();
        VeskFileAddFolder("file:", "./");
    }
    void TearDown() override {
        SgSystemState::ResetForTests();
        unsetenv("PELVOR_USER_DIR");
        unsetenv("PELVOR_DATA");
        Restart();
    }
    static void Restart() {
        VeskFileSystemShutdown();
        VeskFileSystemStartup();
    }
    static void Put(const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ASSERT_TRUE(WriteWholeFile(path, bytes));
    }

    TempDir dir;
    const std::string user = dir / "user";
    const std::string game = dir / "game";
};
