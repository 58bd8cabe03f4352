#pragma once
// The renderer settings record the framework application creates its renderer from, and the
// device vendors (display adapters) it groups the Direct3D devices into.
#include <memory>
#include <vector>

#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/VeskString.h"

class SgDX7DeviceDesc;

struct CVeskSgRendererSettings {
    static constexpr int kResolutionCount = 12;
    static constexpr int kDepthCount = 2;

    // Empty means the current vendor; validation writes that vendor's name in.
    VeskString m_kVendor;
    int m_iResolution = 5;
    // 0 = 16 bits per pixel, 1 = 32.
    int m_iDepth = 0;
    bool m_bHardware = true;
    bool m_bFullScreen = true;
    bool m_bStencil = false;
    unsigned char m_ucReserved = 0;

    // Every field, the vendor name case-sensitively.
    bool operator==(const CVeskSgRendererSettings& kOther) const;

    // Width and height of a resolution index; false outside the table.
    static bool GetResolution(int iIndex, int& iWidth, int& iHeight);
};

// Result codes of validating and creating a renderer; 0 and 1 are success.
enum CVeskSgRendererResult : int {
    RENDERER_OK = 0,
    RENDERER_OK_NOT_HARDWARE = 1,
    RENDERER_BAD_TYPE = 2,
    RENDERER_BAD_RESOLUTION = 3,
    RENDERER_BAD_DEPTH = 4,
    RENDERER_UNKNOWN_VENDOR = 5,
    RENDERER_STILL_REFERENCED = 6,
    RENDERER_CREATION_FAILED = 7,
    RENDERER_NO_DEFAULT_VENDOR = 8,
    RENDERER_NO_FULLSCREEN_DEVICE = 9,
    RENDERER_NO_WINDOWED_DEVICE = 10,
    RENDERER_NO_SOFTWARE_DEVICE = 11,
    RENDERER_RECREATION_FAILED = 12,
};

class CVeskSgDeviceDesc : public CVeskRC {
public:
    // Vendor from the text after the first " on " of the device's name, else "Unknown";
    // availability from the device's display modes.
    explicit CVeskSgDeviceDesc(const SgDX7DeviceDesc* pkDesc);

    const SgDX7DeviceDesc* GetDesc() const { return m_pkDesc; }
    const VeskString& GetVendorName() const { return m_kVendor; }
    bool IsAvailable(int iResolution, int iDepth) const { return m_abAvailable[iResolution][iDepth]; }

private:
    const SgDX7DeviceDesc* m_pkDesc;
    VeskString m_kVendor;
    bool m_abAvailable[CVeskSgRendererSettings::kResolutionCount][CVeskSgRendererSettings::kDepthCount] = {};
};

class CVeskSgDeviceVendor : public CVeskRC {
public:
    explicit CVeskSgDeviceVendor(const VeskString& kName) : m_kName(kName) {}
    ~CVeskSgDeviceVendor() override;

    const VeskString& GetName() const { return m_kName; }
    // Takes the device over.
    void AddDevice(CVeskSgDeviceDesc* pkDevice) { m_kDevices.push_back(pkDevice); }
    int GetDeviceCount() const { return static_cast<int>(m_kDevices.size()); }
    CVeskSgDeviceDesc* GetDevice(int i) const { return m_kDevices[static_cast<size_t>(i)]; }
    // Software, windowed and full-screen defaults by rank; a later device replaces a choice only
    // at a strictly higher rank.
    void ChooseDefaults();

    CVeskSgDeviceDesc* m_pkSoftware = nullptr;
    CVeskSgDeviceDesc* m_pkFullScreen = nullptr;
    CVeskSgDeviceDesc* m_pkWindowed = nullptr;

private:
    VeskString m_kName;
    std::vector<CVeskSgDeviceDesc*> m_kDevices;
};
