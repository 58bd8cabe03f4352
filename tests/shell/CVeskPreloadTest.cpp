/*
 * Drives a preload run over an INI file written to the test disk, with a subclass that records
 * each file instead of loading it. Each test writes PreLoad.INI into the game folder and runs it
 * by its "file:" name. The recorded "path|destination|parameter" strings show which batches and
 * entries were read and how the batch defaults filled in missing items. The run's result is the
 * number of files recorded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/CVeskPreload.h"
#include "tests/Libraries/vesksupport2/IniDiskTest.h"

namespace {

// Records "path|destination|parameter" per file and counts every file.
class RecordingPreload : public CVeskPreload {
public:
    // Records one file and adds 1 to the running result, so the run's result counts the files.
    void PreloadFile(const VeskString& kPath, const VeskString& kDestination, const VeskString& kParameter,
                     int& iResult) override {
        m_kFiles.push_back(std::string(kPath.GetText()) + "|" + kDestination.GetText() + "|" + kParameter.GetText());
        ++iResult;
    }
    std::vector<std::string> m_kFiles;
};

class CVeskPreloadTest : public IniDiskTest {
protected:
    int Run(const std::string& kText) {
        // The file is written into the game folder before each run, so each test can use its own
        // batch file.
        Put(game + "/PreLoad.INI", kText);
        return m_kPreload.Run("file:PreLoad.INI");
    }
    RecordingPreload m_kPreload;
};

}  // namespace

TEST_F(CVeskPreloadTest, ABatchFoundRaisesTheLimitForTheNextTen) {
    // With Batch0 present, Batch30 is still read, so both files are counted.
    EXPECT_EQ(Run("[Batch0]\n0=a\n[Batch30]\n0=b\n"), 2);
    EXPECT_EQ(m_kPreload.m_kFiles, (std::vector<std::string>{"a||", "b||"}));
}

TEST_F(CVeskPreloadTest, ABatchBeyondTheRaisedLimitIsNotRead) {
    // With only Batch0 before it, Batch40 lies too far on and is skipped.
    EXPECT_EQ(Run("[Batch0]\n0=a\n[Batch40]\n0=b\n"), 1);
    EXPECT_EQ(m_kPreload.m_kFiles, (std::vector<std::string>{"a||"}));
}

TEST_F(CVeskPreloadTest, EntriesTakeTheBatchDefaultsForMissingOrEmptyItems) {
    // In Batch0, an entry with no folder, or a folder of only a space, takes DefaultFolder, and a
    // missing parameter takes DefaultParam. Batch1 has no defaults, so it gives bare paths with
    // empty destination and parameter. Its entries 24 and 34 are read but entry 45 is not.
    Run("[Batch0]\nDestination=TextureCache\nDefaultFolder=Bitmaps\nDefaultParam=2\n"
        "0=sky.tga\n1=road.tga, ,5\n2=car.tga,Cars\n3=wheel.tga,Cars,7\n"
        "[Batch1]\n24=late.ini\n34=later.ini\n45=too far.ini\n");
    EXPECT_EQ(m_kPreload.m_kFiles,
              (std::vector<std::string>{"Bitmaps/sky.tga|TextureCache|2", "Bitmaps/road.tga|TextureCache|5",
                                        "Cars/car.tga|TextureCache|2", "Cars/wheel.tga|TextureCache|7",
                                        "late.ini||", "later.ini||"}));
}

TEST_F(CVeskPreloadTest, AMissingBatchFileLoadsNothing) {
    // A batch file that cannot be found gives 0 and records nothing.
    EXPECT_EQ(m_kPreload.Run("file:NoSuchFile.ini"), 0);
    EXPECT_TRUE(m_kPreload.m_kFiles.empty());
}
