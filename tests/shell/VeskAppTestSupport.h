#pragma once
// A framework application for tests, and the fixture that gives it a fresh user folder (where the
// INI and the screenshots land), a data folder and the recording device with devices of the
// test's choosing.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "Libraries/SgSDK/dx7/SgDX7DeviceDesc.h"
#include "Libraries/SgSDK/render/SgPixelFormat.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/VeskDataRoots.h"
#include "Libraries/vesksupport2/VeskFileSystem.h"
#include "platform/win32/Win32Window.h"
#include "shell/CVeskSgApplication.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/TempDir.h"

class TestVeskApp : public CVeskSgApplication {
public:
    TestVeskApp() : CVeskSgApplication(3, "Pelvor", "Pelvor.ini", 640, 480) {}

    void RenderLayer(int iPass) override {
        layers.push_back(iPass);
        if (recorder) layerLogSizes.push_back(static_cast<int>(recorder->GetLog().size()));
    }
    SgPixelData* GrabScreen() override {
        if (!frame) return nullptr;
        frame->AddRef();
        return frame;
    }
    // Appends a vendor as the device lists would (the list owns it from then on).
    void AddVendor(CVeskSgDeviceVendor* pkVendor) {
        pkVendor->AddRef();
        m_kVendors.push_back(pkVendor);
    }

    void SetRendererType(int32_t eType) { m_eRenderer = eType; }

    std::vector<int> layers;
    // The length of the recorder's log when each layer was asked to render.
    std::vector<int> layerLogSizes;
    const D3D7Recorder* recorder = nullptr;
    SgPointer<SgPixelData> frame;
};

class CVeskSgApplicationTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        setenv("PELVOR_USER_DIR", user.Path().c_str(), 1);
        setenv("PELVOR_DATA", data.Path().c_str(), 1);
        VeskDataRootsReset();
        CVeskIniFileSystem::DestroyDefault();
        VeskFileSystemShutdown();
        VeskFileSystemStartup();
        ASSERT_EQ(VeskFileAddFolder("file:", ""), 0);
    }
    void TearDown() override {
        ShellTest::TearDown();
        unsetenv("PELVOR_USER_DIR");
        unsetenv("PELVOR_DATA");
        VeskDataRootsReset();
        VeskFileSystemShutdown();
        VeskFileSystemStartup();
    }
    TestVeskApp& MakeApp(bool withWindows = true) {
        app = new TestVeskApp;
        app->recorder = &recorder;
        if (withWindows) {
            RegisterAppClass();
            app->GetAppWindow()->CreateWindows(SW_SHOW);
        }
        return *app;
    }
    // A device "<name> on <vendor>" with the given display modes (width, height, bits).
    static SgDX7DeviceDesc* Device(const std::string& name, bool hardware, bool windowed,
                                   const std::vector<std::array<unsigned, 3>>& modes) {
        SgDX7DeviceDesc* desc = new SgDX7DeviceDesc;
        desc->SetName(name.c_str());
        desc->m_bHardware = hardware;
        desc->m_bWindowed = windowed;
        desc->m_bFullscreen = true;
        desc->m_pkDeviceGuid = hardware ? &IID_IDirect3DTnLHalDevice : &IID_IDirect3DRGBDevice;
        for (const auto& m : modes) {
            SgDX7DisplayMode mode;
            mode.m_uiWidth = m[0];
            mode.m_uiHeight = m[1];
            mode.m_kFormat.m_kFormat = m[2] == 16 ? SgPixelFormat::RGBA16 : SgPixelFormat::RGBA32;
            desc->AddDisplayMode(mode);
        }
        return desc;
    }
    // Replaces what the device list offers before the application reads it.
    static void OfferDevices(const std::vector<SgDX7DeviceDesc*>& devices) {
        SgDX7DeviceList* list = SgDX7EnumerateDevices();
        for (auto pos = list->GetHeadPos(); pos;) delete list->GetNext(pos);
        list->RemoveAll();
        for (SgDX7DeviceDesc* device : devices) list->AddTail(device);
    }

    TempDir user;
    TempDir data;
    TestVeskApp* app = nullptr;
};
