/*
 * Tests the application shell that the fixture's MakeApp builds. The areas covered are data-path
 * resolution, TGA screenshots and their counter in the application INI, the INI save at
 * destruction, start-up and the order of calls in a frame, renderer-settings checks with their
 * result codes and texts, and renderer changes with fallback. Files are read back from the
 * fixture's user folder, so a path such as data/ScreenShots is relative to it. The renderer tests
 * feed devices through OfferDevices and read calls back from recorder, which can also be told to
 * fail a named call a given number of times.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "platform/win32/Win32Dialog.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "tests/shell/VeskAppTestSupport.h"
#include "tests/support/UnreadableIni.h"

// Bitmaps, VRF and Ini become lower-case folders under data, Sound and ScreenShots keep their
// spelling, and ROOT gives the bare name. ResolveDataPath and GetDataPath must agree on every row.
TEST_F(CVeskSgApplicationTest, DataKindsMapToFoldersAndOtherKindsKeepTheirCase) {
    TestVeskApp& a = MakeApp(false);
    const struct {
        const char* kind;
        const char* name;
        const char* path;
    } cases[] = {
        {"ROOT", "Pelvor.ini", "Pelvor.ini"},    {"Bitmaps", "a.tga", "data/bitmaps/a.tga"},
        {"VRF", "car.vrf", "data/vrf/car.vrf"},  {"Ini", "x.ini", "data/ini/x.ini"},
        {"Sound", "s.wav", "data/Sound/s.wav"},  {"ScreenShots", "p.tga", "data/ScreenShots/p.tga"},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE tags each failure with its kind, so a failing row can be told apart from
        // the others in the loop.
        SCOPED_TRACE(c.kind);
        EXPECT_STREQ(a.ResolveDataPath(c.kind, c.name).GetText(), c.path);
        EXPECT_STREQ(a.GetDataPath(c.kind, c.name).GetText(), c.path);
    }
    // The application INI sits at the root as Pelvor.ini, the same place as the ROOT row. Making
    // the app registers it as the one GetVeskApplication returns.
    EXPECT_STREQ(a.GetApplicationIniPath().GetText(), "Pelvor.ini");
    EXPECT_EQ(GetVeskApplication(), &a);
}

TEST_F(CVeskSgApplicationTest, TwoScreenshotsAfterAFreshIniAreNumberedOneAndTwo) {
    TestVeskApp& a = MakeApp(false);
    // Two pixels of a 2 x 1 RGB frame: (10, 20, 30) and (40, 50, 60).
    a.frame = new SgPixelData(2, 1, SgPixelFormat::RGB24);
    const unsigned char pixels[6] = {10, 20, 30, 40, 50, 60};
    for (int i = 0; i < 6; ++i) a.frame->GetPixels()[i] = pixels[i];

    // Both shots are taken from the same frame with nothing changed in between, so the two files
    // must be identical.
    EXPECT_TRUE(a.TakeScreenshot());
    EXPECT_TRUE(a.TakeScreenshot());
    const std::string first = ReadWholeFile(user / "data/ScreenShots/ScreenShot0001.tga");
    const std::string second = ReadWholeFile(user / "data/ScreenShots/ScreenShot0002.tga");
    // The 24 bytes are an 18-byte TGA header plus 2 pixels of 3 bytes each.
    ASSERT_EQ(first.size(), 24u);
    EXPECT_EQ(first, second);
    // Byte 17 is the TGA image-descriptor byte; 0x20 sets its top-left-origin bit, so rows are
    // written top down.
    EXPECT_EQ(static_cast<unsigned char>(first[17]), 0x20);
    // Pixels come out in blue, green, red order: (10, 20, 30) is written as 0x1E 0x14 0x0A, that
    // is 30, 20, 10, and (40, 50, 60) as 60, 50, 40.
    EXPECT_EQ(first.substr(18), std::string("\x1E\x14\x0A\x3C\x32\x28", 6));
    // The counter is already in the user INI while the application is still alive, holding the
    // number of the last shot.
    EXPECT_NE(ReadWholeFile(user / "Pelvor.ini").find("FileNumber=2"), std::string::npos);
}

TEST_F(CVeskSgApplicationTest, AFailedCaptureLeavesNoFileButAdvancesTheCounter) {
    TestVeskApp& a = MakeApp(false);
    // No frame was given, so the capture fails. The number 1 is still taken, both in memory and in
    // the saved file.
    EXPECT_FALSE(a.TakeScreenshot());
    // An empty read is taken as no file written.
    EXPECT_EQ(ReadWholeFile(user / "data/ScreenShots/ScreenShot0001.tga"), "");
    EXPECT_EQ(a.GetApplicationIni()->GetInt("ScreenShot", "FileNumber", 0), 1);
    EXPECT_NE(ReadWholeFile(user / "Pelvor.ini").find("FileNumber=1"), std::string::npos);
}

TEST_F(CVeskSgApplicationTest, TheDestructorSavesTheApplicationIni) {
    TestVeskApp& a = MakeApp(false);
    // The Video section exists only in memory, so it can reach Pelvor.ini only through the save
    // the destructor makes.
    a.GetApplicationIni()->GetOrAddSection("Video");
    // app is the fixture's pointer to the application MakeApp made. Deleting it must also clear
    // the global application.
    delete app;
    EXPECT_NE(ReadWholeFile(user / "Pelvor.ini").find("[Video]"), std::string::npos);
    EXPECT_EQ(GetVeskApplication(), nullptr);
}

// A user "Pelvor.ini" that the application could not read is kept as it is by the screenshot
// counter's saves and by the save at exit, with one "Error.log" line naming it; the counter goes
// on in memory.
TEST_F(CVeskSgApplicationTest, AnApplicationIniThatCouldNotBeReadIsKeptThroughScreenshotsAndExit) {
    TempDir work(true);
    // The text is a valid INI, and each shape turns it into a file the application fails to read.
    // FileNumber=41 therefore plays no part in the count.
    const std::string ini = "[Video]\r\nWidth=800\r\nHeight=600\r\n\r\n[ScreenShot]\r\nFileNumber=41\r\n\r\n";
    // Each run counts its shots from 1 again, as its counter is never saved; the shots of the
    // runs before stay, numbered on past them.
    int shotsBefore = 0;
    for (const UnreadableIni::Shape& shape : UnreadableIni::Shapes(ini)) {
        SCOPED_TRACE(shape.pcName);
        // Error.log and the log state are cleared for each shape, so the single-line check below
        // sees only this run's messages.
        remove("Error.log");
        VeskLogResetForTests();
        ASSERT_TRUE(UnreadableIni::Put(user / "Pelvor.ini", shape));
        TestVeskApp& a = MakeApp(false);
        a.frame = new SgPixelData(1, 1, SgPixelFormat::RGB24);
        EXPECT_TRUE(a.TakeScreenshot());
        EXPECT_TRUE(a.TakeScreenshot());
        shotsBefore += 2;
        // Worked for the second shape: files 1 and 2 of the first run already exist, so this run
        // writes 3 and 4 and its counter ends at 4, the running total.
        EXPECT_EQ(a.GetApplicationIni()->GetInt("ScreenShot", "FileNumber", 0), shotsBefore);
        for (int shot = 1; shot <= shotsBefore; ++shot) {
            char name[32];
            snprintf(name, sizeof(name), "ScreenShot%04d.tga", shot);
            EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(user.Path()) / "data/ScreenShots" / name)) << name;
        }
        delete app;
        // Clearing app after the delete leaves no pointer to the deleted application in the
        // fixture when the next shape makes a new one.
        app = nullptr;
        // The file must still match what Put wrote for this shape, so neither the two counter
        // saves nor the exit save touched it.
        EXPECT_TRUE(UnreadableIni::Kept(user / "Pelvor.ini", shape));
        // Shutting the log down ends this run's logging before Error.log is read back.
        VeskLogShutdown();
        const std::string log = ReadWholeFile("Error.log");
        const std::string line =
            "INI file 'Pelvor.ini' could not be read; it is kept as it is, and the settings of this run are not "
            "saved into it\n";
        EXPECT_NE(log.find(line), std::string::npos) << log;
        // find equal to rfind means the line occurs exactly once, though three saves were refused:
        // two after the shots and one at exit.
        EXPECT_EQ(log.find(line), log.rfind(line)) << log;
    }
    // The log state is reset so tests after this one start with no leftover log.
    VeskLogResetForTests();
}

// Initialize must make the renderer and the frame-rate graph. boxes being empty is how the test
// checks that start-up was silent, and the readout camera and graph are set up before the first
// frame.
TEST_F(CVeskSgApplicationTest, StartUpCreatesTheRendererSilentlyAndTheFrameFollowsTheRenderOrder) {
    TestVeskApp& a = MakeApp();
    ASSERT_TRUE(a.Initialize());
    ASSERT_NE(a.GetRenderer(), nullptr);
    EXPECT_TRUE(boxes.empty());
    ASSERT_NE(a.GetFrameRateGraph(), nullptr);
    a.CreateReadoutCamera();
    a.ShowFrameRateGraph(0.9f, 1.0f, 0.0f, 0.1f, 5.0f, 16, 20);

    // A queued text is drawn once and released.
    CVeskSgFontText* text = new CVeskSgFontText;
    // The test holds one reference of its own, and AddText takes a second. Drawing must drop the
    // manager's reference, leaving 1, and the test then releases its own.
    text->AddRef();
    text->CreateCamera();
    a.GetFontTextMgr().AddText(text);
    EXPECT_EQ(text->GetRefCount(), 2u);

    // ClearLog drops the start-up calls, so the indexes looked up below all belong to this one
    // frame.
    recorder.ClearLog();
    a.Render();
    // The app must have rendered layer 0 and then layer 1.
    EXPECT_EQ(a.layers, (std::vector<int>{0, 1}));
    EXPECT_EQ(a.GetFontTextMgr().GetTextCount(), 0);
    EXPECT_EQ(text->GetRefCount(), 1u);
    text->Release();
    const int clear = recorder.IndexOf("Clear");
    const int begin = recorder.IndexOf("BeginScene");
    // The frame is shown by Flip or, when there is none, by Blt; either way the Clear must come
    // before it.
    const int flip = recorder.IndexOf("Flip") >= 0 ? recorder.IndexOf("Flip") : recorder.IndexOf("Blt");
    EXPECT_GE(clear, 0);
    EXPECT_GE(flip, 0);
    EXPECT_LT(clear, flip);
    (void)begin;
}

TEST_F(CVeskSgApplicationTest, EveryRendererResultCodeCarriesItsText) {
    OfferDevices({Device("HW on Alpha", true, true, {{640, 480, 16}, {800, 600, 32}}),
                  Device("SW on Alpha", false, true, {{640, 480, 16}}),
                  Device("SWonly on Beta", false, true, {{640, 480, 16}}),
                  Device("FS on Gamma", true, false, {{640, 480, 16}}),
                  Device("Plain", true, true, {{640, 480, 16}})});
    TestVeskApp& a = MakeApp();
    // Three vendor names appear after "on" in the device names. The count of 4 includes "Unknown",
    // which GetVendor(3) must be.
    a.BuildDeviceLists();
    ASSERT_EQ(a.GetVendorCount(), 4);
    EXPECT_STREQ(a.GetVendor(3)->GetName().GetText(), "Unknown");
    // Gamma has a full-screen device only; Beta a software device only.
    const struct {
        const char* name;
        const char* vendor;
        int resolution, depth;
        bool hardware, fullScreen;
        int code;
        const char* text;
    } cases[] = {
        {"valid", "Alpha", 5, 0, true, true, 0, ""},
        {"software windowed vendor", "Beta", 5, 0, true, false, 1, ""},
        {"index 9 at 16 bits", "Alpha", 9, 0, true, true, 3, "Illegal Resolution (1152x764x16)"},
        {"index 9 at 32 bits", "Alpha", 9, 1, true, true, 3, "Illegal Resolution (1152x764x32)"},
        {"index out of range", "Alpha", 12, 0, true, true, 3, "Illegal Resolution (0x0x16)"},
        {"depth out of range", "Alpha", 5, 2, true, true, 3, "Illegal Resolution (640x480x0)"},
        {"other depth only", "Alpha", 7, 0, true, true, 4, "Illegal Bitdepth (800x600x16)"},
        {"unknown vendor", "Delta", 5, 0, true, true, 5, "Unknown Vendor: \"Delta\""},
        {"no full-screen device", "Beta", 5, 0, true, true, 1, ""},
        {"no windowed device", "Gamma", 5, 0, true, false, 10, "Vendor: \"Gamma\" has no suitable windowed device"},
        {"no software device", "Gamma", 5, 0, false, true, 11, "Vendor: \"Gamma\" has no suitable software device"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from fresh settings, so nothing carries over from the row before.
        CVeskSgRendererSettings s;
        s.m_kVendor = VeskString(c.vendor);
        s.m_iResolution = c.resolution;
        s.m_iDepth = c.depth;
        s.m_bHardware = c.hardware;
        s.m_bFullScreen = c.fullScreen;
        EXPECT_EQ(a.CheckRendererSettings(s), c.code);
        // The text is checked on every row, including rows whose text is empty, so a text left
        // over from an earlier row would fail the check.
        EXPECT_STREQ(a.GetRendererErrorText().GetText(), c.text);
    }
    // An empty vendor name is filled in with the current vendor.
    CVeskSgRendererSettings empty;
    empty.m_kVendor = VeskString("");
    EXPECT_EQ(a.CheckRendererSettings(empty), 0);
    EXPECT_STREQ(empty.m_kVendor.GetText(), "Alpha");
    // With no current vendor, an empty vendor name has nothing to be filled from.
    a.SetCurrentVendor(nullptr);
    empty.m_kVendor = VeskString("");
    EXPECT_EQ(a.CheckRendererSettings(empty), 8);
    EXPECT_STREQ(a.GetRendererErrorText().GetText(), "No default Vendor.");
}

TEST_F(CVeskSgApplicationTest, NoFullScreenDeviceAndRendererTypeCodes) {
    OfferDevices({Device("W on Alpha", true, true, {{640, 480, 16}})});
    TestVeskApp& a = MakeApp();
    a.BuildDeviceLists();
    // Every device renders full screen unless told otherwise; take it away.
    a.GetVendor(0)->m_pkFullScreen = nullptr;
    CVeskSgRendererSettings s = a.GetRendererSettings();
    EXPECT_EQ(a.CheckRendererSettings(s), 9);
    EXPECT_STREQ(a.GetRendererErrorText().GetText(), "Vendor: \"Alpha\" has no suitable fullscreen device");
}

TEST_F(CVeskSgApplicationTest, ChangeRendererKeepsEqualSettingsRefusesASecondHolderAndFallsBack) {
    TestVeskApp& a = MakeApp();
    ASSERT_TRUE(a.Initialize());
    SgRenderer* first = a.GetRenderer();
    ASSERT_NE(first, nullptr);
    // Settings equal to the current ones return 0 without making a new renderer.
    EXPECT_EQ(a.ChangeRenderer(a.GetRendererSettings()), 0);
    EXPECT_EQ(a.GetRenderer(), first);

    CVeskSgRendererSettings windowed = a.GetRendererSettings();
    windowed.m_bFullScreen = false;
    {
        // holder is a second reference to the renderer, so while it lives the renderer cannot be
        // freed. The change is refused with 6, and both the renderer and the camera's renderer
        // stay the same. The scope ends that reference before the next step.
        SgPointer<SgRenderer> holder = first;
        EXPECT_EQ(a.ChangeRenderer(windowed), 6);
        EXPECT_STREQ(a.GetRendererErrorText().GetText(),
                     "Cannot free current renderer.\nExternal references to the renderer exist.");
        EXPECT_EQ(a.GetRenderer(), first);
        EXPECT_EQ(a.GetCamera()->GetRenderer(), first);
    }

    // Creation fails once: the previous settings come back and the first code is returned.
    recorder.FailCall("DirectDrawCreateEx");
    EXPECT_EQ(a.ChangeRenderer(windowed), 7);
    ASSERT_NE(a.GetRenderer(), nullptr);
    EXPECT_TRUE(a.GetRendererSettings().m_bFullScreen);
    EXPECT_STREQ(a.GetRendererErrorText().GetText(), "");

    // Both fail: code 12 with the first failure's text.
    recorder.FailCall("DirectDrawCreateEx", DDERR_GENERIC, 2);
    EXPECT_EQ(a.ChangeRenderer(windowed), 12);
    EXPECT_EQ(a.GetRenderer(), nullptr);
    EXPECT_NE(std::string(a.GetRendererErrorText().GetText()).find("Unable to recreate renderer with previous settings."),
              std::string::npos);
}

TEST_F(CVeskSgApplicationTest, TheFrameworkApplicationNeverShowsTheDeviceDialog) {
    bool dialogShown = false;
    // The installed driver marks any dialog that is shown. Although GetShowDeviceDialog is true,
    // Initialize must choose the device itself and still make a renderer.
    Win32SetDialogDriver([&](HWND) { dialogShown = true; });
    TestVeskApp& a = MakeApp();
    ASSERT_TRUE(a.GetShowDeviceDialog());
    ASSERT_TRUE(a.Initialize());
    EXPECT_FALSE(dialogShown);
    EXPECT_NE(a.GetRenderer(), nullptr);
}
