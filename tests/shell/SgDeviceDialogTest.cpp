// The engine application's device dialog, driven by script over the recording device.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Libraries/SgSDK/dx7/SgDX7DeviceDesc.h"
#include "Libraries/SgSDK/dx7/SgDX7Renderer.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "platform/win32/Win32Dialog.h"
#include "platform/win32/Win32Window.h"
#include "shell/SgDeviceDialog.h"
#include "tests/shell/ShellTestSupport.h"

namespace {

using Texts = std::vector<std::string>;

const char* const kPrimaryHardware = "Direct3D T&L HAL on Pelvor Display Adapter";
const char* const kPrimarySoftware = "RGB Emulation on Pelvor Display Adapter";
const char* const kSecondHardware = "Direct3D HAL on Second Adapter";

class SgDeviceDialogTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Besides the default adapter, a second one: it renders full screen only, and its modes
        // do not start with 640 x 480 x 16.
        D3D7AdapterEntry second = D3D7AdapterTable::DefaultAdapter();
        second.m_bPrimary = false;
        second.m_kGuid.Data1 = 0x5EC0;
        second.m_kDescription = "Second Adapter";
        second.m_kDevices = {D3D7AdapterTable::HardwareDevice(false)};
        second.m_kDisplayModes = {{800, 600, 32}, {640, 480, 32}, {640, 480, 16}};
        recorder.GetTable().m_kAdapters.push_back(second);

        app = new TestApplication(TestApplication::Options());
        RegisterAppClass();
        app->GetAppWindow()->CreateWindows(SW_SHOW);
        window = app->GetAppWindow()->GetWindow();
        renderWindow = app->GetAppWindow()->GetRenderWindow();
    }

    // Runs the dialog path with the script playing the user in every run of the dialog.
    SgPointer<SgDX7Renderer> RunDialog(const std::function<void(HWND, int)>& script, bool stencil = false) {
        runs = 0;
        Win32SetDialogDriver([&](HWND dialog) { script(dialog, runs++); });
        return SgPointer<SgDX7Renderer>(CreateRendererWithDialog(window, renderWindow, stencil, fullScreen));
    }

    TestApplication* app = nullptr;
    HWND window = nullptr;
    HWND renderWindow = nullptr;
    bool fullScreen = true;
    int runs = 0;
};

}  // namespace

TEST_F(SgDeviceDialogTest, WindowedListsOnlyWindowedDriversAndSwitchingModesRefillsBothLists) {
    SgPointer<SgDX7Renderer> renderer = RunDialog([](HWND dialog, int) {
        EXPECT_EQ(Win32DialogCaption(dialog), "Select DX7 Display Device");
        EXPECT_EQ(Win32DialogComboItems(dialog, IDC_DEVICE_MODE), (Texts{"Windowed", "Fullscreen"}));
        EXPECT_EQ(Win32DialogComboSelection(dialog, IDC_DEVICE_MODE), 0);
        EXPECT_EQ(Win32DialogComboItems(dialog, IDC_DEVICE_DRIVER), (Texts{kPrimaryHardware, kPrimarySoftware}));
        EXPECT_EQ(Win32DialogComboSelection(dialog, IDC_DEVICE_DRIVER), 0);
        EXPECT_TRUE(Win32DialogComboItems(dialog, IDC_DEVICE_RESOLUTION).empty());

        Win32DialogSelect(dialog, IDC_DEVICE_MODE, 1);
        EXPECT_EQ(Win32DialogComboItems(dialog, IDC_DEVICE_DRIVER),
                  (Texts{kPrimaryHardware, kPrimarySoftware, kSecondHardware}));
        const Texts modes = Win32DialogComboItems(dialog, IDC_DEVICE_RESOLUTION);
        ASSERT_EQ(modes.size(), 14u);
        EXPECT_EQ(modes[0], "640 x 480 x 16 bpp");
        EXPECT_EQ(modes[13], "1600 x 1200 x 32 bpp");
        EXPECT_EQ(Win32DialogComboSelection(dialog, IDC_DEVICE_RESOLUTION), 0);

        // The second adapter's modes, with 640 x 480 x 16 preselected although it comes last.
        Win32DialogSelect(dialog, IDC_DEVICE_DRIVER, 2);
        EXPECT_EQ(Win32DialogComboItems(dialog, IDC_DEVICE_RESOLUTION),
                  (Texts{"800 x 600 x 32 bpp", "640 x 480 x 32 bpp", "640 x 480 x 16 bpp"}));
        EXPECT_EQ(Win32DialogComboSelection(dialog, IDC_DEVICE_RESOLUTION), 2);

        // Choosing the same mode again changes nothing; back to windowed empties the resolutions.
        Win32DialogSelect(dialog, IDC_DEVICE_MODE, 1);
        EXPECT_EQ(Win32DialogComboSelection(dialog, IDC_DEVICE_DRIVER), 2);
        Win32DialogSelect(dialog, IDC_DEVICE_MODE, 0);
        EXPECT_EQ(Win32DialogComboItems(dialog, IDC_DEVICE_DRIVER), (Texts{kPrimaryHardware, kPrimarySoftware}));
        EXPECT_TRUE(Win32DialogComboItems(dialog, IDC_DEVICE_RESOLUTION).empty());
        Win32DialogClick(dialog, IDCANCEL);
        EXPECT_TRUE(Win32DialogIsEnded(dialog));
    });
    EXPECT_EQ(renderer, nullptr);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(fullScreen);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SgDeviceDialogTest, AFullScreenChoiceCreatesTheRendererInTheChosenModeWithTheDeepZBuffer) {
    SgPointer<SgDX7Renderer> renderer = RunDialog([](HWND dialog, int) {
        Win32DialogSelect(dialog, IDC_DEVICE_MODE, 1);
        const Texts modes = Win32DialogComboItems(dialog, IDC_DEVICE_RESOLUTION);
        int index = 0;
        while (index < static_cast<int>(modes.size()) && modes[static_cast<size_t>(index)] != "800 x 600 x 32 bpp") ++index;
        Win32DialogSelect(dialog, IDC_DEVICE_RESOLUTION, index);
        Win32DialogClick(dialog, IDC_DEVICE_ZBUFFER);
        Win32DialogClick(dialog, IDOK);
        // Confirming empties the lists.
        EXPECT_TRUE(Win32DialogComboItems(dialog, IDC_DEVICE_DRIVER).empty());
    });
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(fullScreen);
    EXPECT_EQ(renderer->GetScreenWidth(), 800u);
    EXPECT_EQ(renderer->GetScreenHeight(), 600u);
    EXPECT_EQ(recorder.Find("SetDisplayMode(800, 600, 32").size(), 1u);
    EXPECT_EQ(renderer->GetZBufferFormat().dwZBufferBitDepth, 32u);
    EXPECT_EQ(renderer->GetZBufferFormat().dwStencilBitDepth, 0u);
    EXPECT_NE(renderer->GetFlags() & SgDX7Renderer::FLAG_HARDWARE, 0u);
}

// Double-clicking a driver confirms the dialog with that driver: here the software device, not
// the default hardware one.
TEST_F(SgDeviceDialogTest, DoubleClickingADriverConfirmsItsChoice) {
    SgPointer<SgDX7Renderer> renderer = RunDialog([](HWND dialog, int) {
        Win32DialogSelect(dialog, IDC_DEVICE_DRIVER, 1);
        Win32DialogDoubleClick(dialog, IDC_DEVICE_DRIVER);
        EXPECT_TRUE(Win32DialogIsEnded(dialog));
    });
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(fullScreen);
    EXPECT_EQ(renderer->GetFlags() & SgDX7Renderer::FLAG_HARDWARE, 0u);
}

// A failed creation shows the renderer's error, puts the window back where it was and offers the
// dialog again; the second attempt no longer asks for a stencil buffer.
TEST_F(SgDeviceDialogTest, AfterAFailedCreationTheDialogReturnsAndTheRetryHasNoStencil) {
    RECT original;
    ASSERT_TRUE(GetWindowRect(window, &original));
    SgDX7EnumerateDevices();
    recorder.FailCall("DirectDrawCreateEx");
    std::vector<RECT> rectangles;
    SgPointer<SgDX7Renderer> renderer = RunDialog(
        [&](HWND dialog, int run) {
            RECT r;
            GetWindowRect(window, &r);
            rectangles.push_back(r);
            // The user drags the window before confirming the first time.
            if (run == 0) MoveWindow(window, 30, 40, 200, 100, true);
            Win32DialogClick(dialog, IDOK);
        },
        true);
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(runs, 2);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, std::string("D3D Render Creation Error\nError string from renderer was:\n\"") +
                                 SgDX7Renderer::GetLastErrorText() + "\"\n");
    EXPECT_EQ(boxes[0].caption, "Renderer Creation Failure");
    EXPECT_EQ(boxes[0].type, MB_TOPMOST);
    ASSERT_EQ(rectangles.size(), 2u);
    EXPECT_EQ(rectangles[1].left, original.left);
    EXPECT_EQ(rectangles[1].top, original.top);
    EXPECT_EQ(rectangles[1].right, original.right);
    EXPECT_EQ(rectangles[1].bottom, original.bottom);
    // 16-bit z-buffer without stencil, where the stencil preference would have taken D24S8.
    EXPECT_EQ(renderer->GetZBufferFormat().dwStencilBitDepth, 0u);
    EXPECT_EQ(renderer->GetZBufferFormat().dwZBufferBitDepth, 16u);

    // Without the failure the same request keeps the stencil preference.
    SgPointer<SgDX7Renderer> withStencil = RunDialog([](HWND dialog, int) { Win32DialogClick(dialog, IDOK); }, true);
    ASSERT_NE(withStencil, nullptr);
    EXPECT_EQ(withStencil->GetZBufferFormat().dwStencilBitDepth, 8u);
}

TEST_F(SgDeviceDialogTest, CancellingGivesNoRendererAndThePlainApplicationFailsToStart) {
    Win32SetDialogDriver([](HWND dialog) { Win32DialogClick(dialog, IDCANCEL); });
    EXPECT_FALSE(app->Initialize());
    EXPECT_EQ(app->GetRenderer(), nullptr);
    EXPECT_TRUE(boxes.empty());
}
