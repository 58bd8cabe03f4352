/*
 * Holds the fixed resolution table and compares renderer settings. It also digests the device
 * descriptions: CVeskSgDeviceDesc takes the vendor as the text after " on " in the device name and
 * marks which table resolutions its modes offer at 16 or 32 bits. CVeskSgDeviceVendor ranks its
 * devices and picks the default software, windowed and full-screen devices.
 */
#include "shell/CVeskSgRendererSettings.h"

#include <cstring>

#include "Libraries/SgSDK/dx7/SgDX7DeviceDesc.h"

namespace {

// 1152 x 764 is kept as it was chosen; no adapter offers it, so index 9 always fails validation.
constexpr int kResolutions[CVeskSgRendererSettings::kResolutionCount][2] = {
    {320, 200}, {320, 240}, {400, 300}, {512, 384}, {640, 400},  {640, 480},
    {720, 480}, {800, 600}, {1024, 768}, {1152, 764}, {1280, 1024}, {1600, 1200},
};

}  // namespace

bool CVeskSgRendererSettings::operator==(const CVeskSgRendererSettings& kOther) const {
    // The vendor is compared by exact, case-sensitive text; every field, the reserved byte
    // included, must match.
    return strcmp(m_kVendor.GetText(), kOther.m_kVendor.GetText()) == 0 && m_iResolution == kOther.m_iResolution &&
           m_iDepth == kOther.m_iDepth && m_bHardware == kOther.m_bHardware &&
           m_bFullScreen == kOther.m_bFullScreen && m_bStencil == kOther.m_bStencil &&
           m_ucReserved == kOther.m_ucReserved;
}

bool CVeskSgRendererSettings::GetResolution(int iIndex, int& iWidth, int& iHeight) {
    // An index out of range leaves the outputs untouched.
    if (iIndex < 0 || iIndex >= kResolutionCount) return false;
    iWidth = kResolutions[iIndex][0];
    iHeight = kResolutions[iIndex][1];
    return true;
}

CVeskSgDeviceDesc::CVeskSgDeviceDesc(const SgDX7DeviceDesc* pkDesc) : m_pkDesc(pkDesc), m_kVendor("Unknown") {
    const char* pcName = pkDesc->GetName();
    const char* pcOn = strstr(pcName, " on ");
    // A name "A on B" gives the vendor "B"; a name without " on " keeps "Unknown".
    if (pcOn) m_kVendor = VeskString(pcOn + 4);
    const SgTPointerList<SgDX7DisplayMode*>& kModes = pkDesc->GetDisplayModes();
    for (auto kPos = kModes.GetHeadPos(); kPos;) {
        const SgDX7DisplayMode* pkMode = kModes.GetNext(kPos);
        const unsigned int uiBits = pkMode->m_kFormat.m_kFormat.GetBitsPerPixel();
        // Column 0 is for 16 bits and column 1 for 32 bits; modes of any other depth are skipped.
        const int iDepth = uiBits == 16 ? 0 : uiBits == 32 ? 1 : -1;
        if (iDepth < 0) continue;
        for (int i = 0; i < CVeskSgRendererSettings::kResolutionCount; ++i) {
            if (pkMode->m_uiWidth == static_cast<unsigned int>(kResolutions[i][0]) &&
                pkMode->m_uiHeight == static_cast<unsigned int>(kResolutions[i][1])) {
                // Only an exact width and height match marks an entry; nothing here clears a mark.
                m_abAvailable[i][iDepth] = true;
            }
        }
    }
}

CVeskSgDeviceVendor::~CVeskSgDeviceVendor() {
    // Release is called once for each listed device.
    for (CVeskSgDeviceDesc* pkDevice : m_kDevices) pkDevice->Release();
}

void CVeskSgDeviceVendor::ChooseDefaults() {
    // Ranks start at 0, so a device is chosen only with a rank of at least 1.
    int iWindowedRank = 0;
    int iFullScreenRank = 0;
    for (CVeskSgDeviceDesc* pkDevice : m_kDevices) {
        const SgDX7DeviceDesc* pkDesc = pkDevice->GetDesc();
        const bool bSeparate = (pkDesc->m_uiDeviceFlags & SgDX7DeviceDesc::SEPARATE_TEXTURE_MEMORIES) != 0;
        // The first device without hardware becomes the software default.
        if (!m_pkSoftware && !pkDesc->m_bHardware) m_pkSoftware = pkDevice;
        if (pkDesc->m_bWindowed) {
            int iRank = 0;
            // Later checks overwrite the rank rather than raising it. For example, a hardware
            // device with separate texture memories ranks 4, not 2.
            if (!pkDesc->m_bHardware && !m_pkWindowed) iRank = 1;
            if (pkDesc->m_bHardware) iRank = 2;
            if (bSeparate) iRank = 4;
            if (iRank > iWindowedRank) {
                iWindowedRank = iRank;
                m_pkWindowed = pkDevice;
            }
        }
        if (pkDesc->m_bFullscreen) {
            int iRank = 0;
            if (!pkDesc->m_bHardware && !m_pkFullScreen) iRank = 1;
            if (pkDesc->m_bHardware) iRank = 2;
            // A full-screen-only device with a driver GUID ranks 3, above ordinary hardware.
            if (!pkDesc->m_bWindowed && pkDesc->GetDriverGuid()) iRank = 3;
            if (bSeparate) iRank = 4;
            // The comparison is strict, so among devices of equal rank the first listed wins.
            if (iRank > iFullScreenRank) {
                iFullScreenRank = iRank;
                m_pkFullScreen = pkDevice;
            }
        }
    }
}
