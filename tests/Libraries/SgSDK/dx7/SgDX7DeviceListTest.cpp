/*
 * Tests the device list built from the recording adapter table. The cases cover name order, the
 * default windowed, fullscreen and software picks, description contents, deep copies, and what
 * happens when the extended enumeration or DirectDraw creation entry point is missing. Secondary
 * builds a non-primary adapter with one non-T&L hardware device, a chosen GUID Data1 and a
 * description. Names walks the list from head to tail.
 */
#include "Libraries/SgSDK/dx7/SgDX7DeviceDesc.h"
#include "tests/Libraries/SgSDK/dx7/DX7Fixture.h"

namespace SgDX7DeviceListTestFile {

namespace {

D3D7AdapterEntry Secondary(uint32_t uiId, const char* pcDescription) {
    // Starting from the default adapter keeps its caps and display modes. Only the primary flag,
    // GUID Data1, description and devices change.
    D3D7AdapterEntry kAdapter = D3D7AdapterTable::DefaultAdapter();
    kAdapter.m_bPrimary = false;
    kAdapter.m_kGuid.Data1 = uiId;
    kAdapter.m_kDescription = pcDescription;
    kAdapter.m_kDevices = {D3D7AdapterTable::HardwareDevice(false)};
    return kAdapter;
}

std::vector<std::string> Names() {
    std::vector<std::string> kNames;
    SgDX7DeviceList* pkList = SgDX7GetDeviceList();
    auto kPos = pkList->GetHeadPos();
    while (kPos) kNames.push_back(pkList->GetNext(kPos)->GetName());
    return kNames;
}

std::string Name(const SgDX7DeviceDesc* pkDesc) {
    // "none" stands for a null pick, matching the expected strings in the cases.
    return pkDesc ? pkDesc->GetName() : "none";
}

}  // namespace

struct DeviceListCase {
    const char* m_pcName;
    // Devices of the primary adapter in enumeration order: 'R' software, 'H' HAL, 'T' T&L HAL.
    const char* m_pcPrimaryDevices;
    bool m_bWindowed;
    std::vector<std::string> m_kOrder;
    const char* m_pcWindowed;
    const char* m_pcFullscreen;
    const char* m_pcSoftware;
};

class DeviceList : public DX7Test, public ::testing::WithParamInterface<DeviceListCase> {};

TEST_P(DeviceList, OrderAndDefaults) {
    const DeviceListCase& kCase = GetParam();
    D3D7AdapterEntry& rkPrimary = Adapter();
    rkPrimary.m_kDevices.clear();
    // 'R' adds the software device. Any other letter adds a hardware device, with T&L only for
    // 'T'.
    for (const char* pc = kCase.m_pcPrimaryDevices; *pc; ++pc) {
        rkPrimary.m_kDevices.push_back(*pc == 'R' ? D3D7AdapterTable::SoftwareDevice()
                                                  : D3D7AdapterTable::HardwareDevice(*pc == 'T'));
    }
    // Clearing the windowed capability leaves the primary with no windowed pick, so the windowed
    // default becomes "none".
    if (!kCase.m_bWindowed) rkPrimary.m_kHardwareCaps.dwCaps2 &= ~DDCAPS2_CANRENDERWINDOWED;
    m_kRecorder.GetTable().m_kAdapters.push_back(Secondary(7, "Second Card"));

    EXPECT_EQ(Names(), kCase.m_kOrder);
    EXPECT_EQ(Name(SgDX7GetDefaultWindowedDevice()), kCase.m_pcWindowed);
    EXPECT_EQ(Name(SgDX7GetDefaultFullscreenDevice()), kCase.m_pcFullscreen);
    EXPECT_EQ(Name(SgDX7GetDefaultSoftwareDevice()), kCase.m_pcSoftware);
    // A second enumeration after the list is built records no further DirectDrawEnumerateExA call.
    SgDX7EnumerateDevices();
    EXPECT_EQ(m_kRecorder.Find("DirectDrawEnumerateExA").size(), 1u);
}

const char* const kTnL = "Direct3D T&L HAL on Pelvor Display Adapter";
const char* const kHal = "Direct3D HAL on Pelvor Display Adapter";
const char* const kRgb = "RGB Emulation on Pelvor Display Adapter";
const char* const kSecondHal = "Direct3D HAL on Second Card";

// In every case the software device comes after the primary's hardware devices, followed by the
// second card. The fullscreen default is the primary's T&L HAL where one exists and otherwise the
// second card's HAL.
INSTANTIATE_TEST_SUITE_P(
    Machines, DeviceList,
    ::testing::Values(
        DeviceListCase{"TnLCard", "RHT", true, {kTnL, kHal, kRgb, kSecondHal}, kTnL, kTnL, kRgb},
        DeviceListCase{"CardWithoutTnL", "RH", true, {kHal, kRgb, kSecondHal}, kHal, kSecondHal, kRgb},
        DeviceListCase{"CardThatCannotRenderWindowed", "RH", false, {kHal, kRgb, kSecondHal}, "none", kSecondHal,
                       kRgb}),
    [](const ::testing::TestParamInfo<DeviceListCase>& kInfo) { return kInfo.param.m_pcName; });

TEST_F(DX7Test, DeviceDescriptionsCarryFlagsModesAndDriver) {
    D3D7DeviceEntry kOnly16 = D3D7AdapterTable::HardwareDevice(false);
    // Rendering only at 16 bits keeps just the 16-bit display modes (seven here). It also leaves
    // RENDERS_32_BIT out of the device flags, while the secondary has it and keeps 14 modes.
    kOnly16.m_kDesc.dwDeviceRenderBitDepth = DDBD_16;
    kOnly16.m_kDesc.dwDevCaps |= D3DDEVCAPS_SEPARATETEXTUREMEMORIES;
    Adapter().m_kDevices = {kOnly16};
    // With the identifier query failing, the adapter part of the name is empty and the driver GUID
    // is null.
    Adapter().m_bIdentifierFails = true;
    m_kRecorder.GetTable().m_kAdapters.push_back(Secondary(9, "Second Card"));

    SgDX7DeviceList* pkList = SgDX7GetDeviceList();
    ASSERT_EQ(pkList->GetSize(), 2u);
    auto kPos = pkList->GetHeadPos();
    const SgDX7DeviceDesc* pkPrimary = pkList->GetNext(kPos);
    const SgDX7DeviceDesc* pkSecond = pkList->GetNext(kPos);
    EXPECT_STREQ(pkPrimary->GetName(), "Direct3D HAL on ");
    EXPECT_EQ(pkPrimary->GetDriverGuid(), nullptr);
    EXPECT_TRUE(pkPrimary->m_bWindowed);
    EXPECT_TRUE(pkPrimary->m_bHardware);
    EXPECT_EQ(pkPrimary->m_pkDeviceGuid, &IID_IDirect3DHALDevice);
    EXPECT_EQ(pkPrimary->m_uiDeviceFlags, SgDX7DeviceDesc::SEPARATE_TEXTURE_MEMORIES);
    EXPECT_EQ(pkPrimary->GetDisplayModes().GetSize(), 7u);
    auto kModes = pkPrimary->GetDisplayModes().GetHeadPos();
    while (kModes) EXPECT_EQ(pkPrimary->GetDisplayModes().GetNext(kModes)->m_kFormat.m_kFormat.GetBitsPerPixel(), 16u);

    ASSERT_NE(pkSecond->GetDriverGuid(), nullptr);
    EXPECT_EQ(pkSecond->GetDriverGuid()->Data1, 9u);
    EXPECT_FALSE(pkSecond->m_bWindowed);
    EXPECT_EQ(pkSecond->m_uiDeviceFlags, SgDX7DeviceDesc::RENDERS_32_BIT);
    EXPECT_EQ(pkSecond->GetDisplayModes().GetSize(), 14u);

    // A copy is deep.
    SgDX7DeviceDesc kCopy(*pkSecond);
    EXPECT_STREQ(kCopy.GetName(), pkSecond->GetName());
    EXPECT_NE(kCopy.GetDriverGuid(), pkSecond->GetDriverGuid());
    EXPECT_EQ(*kCopy.GetDriverGuid(), *pkSecond->GetDriverGuid());
    EXPECT_EQ(kCopy.GetDisplayModes().GetSize(), 14u);
}

TEST_F(DX7Test, SecondaryDriversOfferOnlyHardwareDevices) {
    D3D7AdapterEntry kSecond = Secondary(3, "Second Card");
    // A software device on a secondary adapter is left out of the list.
    kSecond.m_kDevices.push_back(D3D7AdapterTable::SoftwareDevice());
    m_kRecorder.GetTable().m_kAdapters.push_back(kSecond);
    EXPECT_EQ(Names(), (std::vector<std::string>{kTnL, kRgb, kSecondHal}));
}

TEST_F(DX7Test, WithoutTheExtendedEnumerationThePlainOneIsUsed) {
    // Without the extended entry point, the plain enumeration runs once and still yields two
    // entries.
    m_kRecorder.GetTable().m_bHasEnumerateEx = false;
    EXPECT_EQ(Names().size(), 2u);
    EXPECT_EQ(m_kRecorder.Find("DirectDrawEnumerateA(").size(), 1u);
    EXPECT_TRUE(m_kRecorder.Find("DirectDrawEnumerateExA").empty());
}

TEST_F(DX7Test, WithoutDirectDrawCreationTheListStaysEmpty) {
    // Without DirectDraw creation no device can be described, so the list is empty and there is no
    // software default.
    m_kRecorder.GetTable().m_bHasCreateEx = false;
    EXPECT_TRUE(Names().empty());
    EXPECT_EQ(SgDX7GetDefaultSoftwareDevice(), nullptr);
}

}  // namespace SgDX7DeviceListTestFile
