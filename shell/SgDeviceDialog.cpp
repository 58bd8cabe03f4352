/*
 * Lets the user pick a DirectX 7 device through a modal dialog built in memory, or falls back to
 * default devices, and creates the SgDX7Renderer. CreateRendererFromOptions chooses between
 * CreateRendererWithDialog and CreateRendererFromDefaults. The dialog path builds a template from
 * kItems and runs it with DeviceDialogProc. That procedure stores the full-screen flag, device,
 * display mode and deep z-buffer choice in SgAppState, where the caller reads them back. The combo
 * boxes keep device and mode description pointers as item data, and the driver and resolution
 * lists are refilled whenever the mode or driver selection changes.
 */
#include "shell/SgDeviceDialog.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "Libraries/SgSDK/dx7/SgDX7DeviceDesc.h"
#include "Libraries/SgSDK/dx7/SgDX7Renderer.h"
#include "platform/win32/Win32MessageBox.h"
#include "platform/win32/Win32Window.h"
#include "shell/SgAppState.h"

namespace {

// DS_SETFONT requires the point size and typeface to follow the title in the template, which
// BuildDeviceDialogTemplate writes.
constexpr uint32_t kDialogStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_CENTER | DS_SETFOREGROUND |
                                  DS_NOIDLEMSG | DS_MODALFRAME | DS_SETFONT | DS_3DLOOK;
// Pins the combined flags to a fixed value, so a changed flag definition fails to compile.
static_assert(kDialogStyle == 0x90C80BC4);
constexpr uint32_t kComboStyle = WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
constexpr uint32_t kStaticStyle = WS_CHILD | WS_VISIBLE;
// The labels are never addressed by id, so they all share this one.
constexpr uint16_t kStaticId = 65535;

// The fields come in the order a dialog item record takes them; positions and sizes are in dialog
// units.
struct ItemSpec {
    const char* className;
    uint16_t id;
    int16_t x, y, cx, cy;
    uint32_t style;
    const char* text;
};

// Items are created in this order, which also makes it the tab order. For a drop-down list, the
// height also covers the opened list.
constexpr ItemSpec kItems[] = {
    {"COMBOBOX", IDC_DEVICE_MODE, 50, 5, 138, 45, kComboStyle, ""},
    {"STATIC", kStaticId, 5, 5, 36, 13, kStaticStyle, "Mode:"},
    {"COMBOBOX", IDC_DEVICE_DRIVER, 50, 26, 138, 45, kComboStyle, ""},
    {"STATIC", kStaticId, 5, 26, 36, 13, kStaticStyle, "Driver:"},
    {"COMBOBOX", IDC_DEVICE_RESOLUTION, 50, 48, 138, 45, kComboStyle, ""},
    {"STATIC", kStaticId, 5, 48, 36, 13, kStaticStyle, "Resolution:"},
    {"BUTTON", IDC_DEVICE_ZBUFFER, 40, 65, 120, 14, WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX | WS_TABSTOP,
     "Use 24/32-bit ZBuffer if available"},
    {"BUTTON", IDCANCEL, 123, 90, 51, 14, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | WS_TABSTOP, "CANCEL"},
    {"BUTTON", IDOK, 40, 90, 51, 14, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | WS_TABSTOP, "OK"},
};

// Writes little-endian words into the zeroed buffer; a write that would not fit is dropped and
// remembered, though the fixed template always fits.
class TemplateWriter {
public:
    // The buffer must hold kDeviceDialogTemplateSize zeroed bytes; the writer does not own it.
    explicit TemplateWriter(uint8_t* buffer) : m_buffer(buffer) {}
    void U16(uint16_t value) {
        if (m_pos + 2 > kDeviceDialogTemplateSize) {
            m_overflow = true;
            return;
        }
        // Writes the low byte first: 200 becomes 200, 0, and 0x1234 becomes 0x34, 0x12.
        m_buffer[m_pos] = static_cast<uint8_t>(value);
        m_buffer[m_pos + 1] = static_cast<uint8_t>(value >> 8);
        m_pos += 2;
    }
    void U32(uint32_t value) {
        // Writes the low word first, which keeps the 32-bit value in little-endian order.
        U16(static_cast<uint16_t>(value));
        U16(static_cast<uint16_t>(value >> 16));
    }
    // Our texts are plain ASCII, so each character is its own UTF-16 unit.
    void String(const char* text) {
        // Casting through uint8_t keeps a byte above 127 from sign-extending into the high byte.
        // The trailing 0 ends the string.
        for (const char* c = text; *c; ++c) U16(static_cast<uint8_t>(*c));
        U16(0);
    }
    // Padding bytes are skipped, not written, so they stay zero from the buffer's initialization;
    // for example, position 58 moves to 60. Align4 does not check the size, so the next U16
    // catches any overrun.
    void Align4() { m_pos = (m_pos + 3) & ~static_cast<size_t>(3); }
    bool Overflowed() const { return m_overflow; }

private:
    uint8_t* m_buffer;
    size_t m_pos = 0;
    bool m_overflow = false;
};

void ResetCombos(HWND dialog) {
    // Called on both OK and Cancel before EndDialog, after OK has read the selections it needs.
    SendDlgItemMessageA(dialog, IDC_DEVICE_MODE, CB_RESETCONTENT, 0, 0);
    SendDlgItemMessageA(dialog, IDC_DEVICE_DRIVER, CB_RESETCONTENT, 0, 0);
    SendDlgItemMessageA(dialog, IDC_DEVICE_RESOLUTION, CB_RESETCONTENT, 0, 0);
}

template <class T>
const T* SelectedItemData(HWND dialog, int id) {
    // No selection gives CB_ERR. Either failure yields null, and so does an item whose data is 0.
    const LRESULT selection = SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0);
    if (selection == CB_ERR) return nullptr;
    const LRESULT data = SendDlgItemMessageA(dialog, id, CB_GETITEMDATA, static_cast<WPARAM>(selection), 0);
    return data == CB_ERR ? nullptr : reinterpret_cast<const T*>(data);
}

}  // namespace

uint8_t* BuildDeviceDialogTemplate() {
    // The array is value-initialized, so every byte starts at zero, which Align4 relies on.
    // Nothrow new gives null on failure, and the caller frees the result with delete[].
    uint8_t* buffer = new (std::nothrow) uint8_t[kDeviceDialogTemplateSize]();
    if (!buffer) return nullptr;
    TemplateWriter writer(buffer);
    // The dialog header holds the style, extended style and item count, then position 0,0 and a
    // size of 200 by 120 dialog units.
    writer.U32(kDialogStyle);
    writer.U32(0);
    writer.U16(static_cast<uint16_t>(sizeof(kItems) / sizeof(kItems[0])));
    writer.U16(0);
    writer.U16(0);
    writer.U16(200);
    writer.U16(120);
    writer.U16(0);  // no menu
    writer.U16(0);  // default class
    writer.String("Select Desired DirectX7 Device");
    writer.U16(8);
    writer.String("Arial");
    for (const ItemSpec& item : kItems) {
        // Each item record must start on a 4-byte boundary.
        writer.Align4();
        writer.U32(item.style);
        writer.U32(0);
        writer.U16(static_cast<uint16_t>(item.x));
        writer.U16(static_cast<uint16_t>(item.y));
        writer.U16(static_cast<uint16_t>(item.cx));
        writer.U16(static_cast<uint16_t>(item.cy));
        writer.U16(item.id);
        writer.String(item.className);
        writer.String(item.text);
        writer.U16(0);  // no creation data
    }
    // A dropped write means the template is incomplete, so it is discarded rather than handed to
    // the dialog.
    if (writer.Overflowed()) {
        delete[] buffer;
        return nullptr;
    }
    return buffer;
}

void FillDeviceDriverCombo(HWND dialog) {
    SgAppState& state = SgAppState::Get();
    SendDlgItemMessageA(dialog, IDC_DEVICE_DRIVER, CB_RESETCONTENT, 0, 0);
    // Windowed mode lists only devices that support windowed rendering; full-screen mode lists
    // every enumerated device. Each entry keeps its description pointer as item data.
    if (SgDX7DeviceList* list = SgDX7EnumerateDevices()) {
        for (auto pos = list->GetHeadPos(); pos;) {
            const SgDX7DeviceDesc* desc = list->GetNext(pos);
            if (!desc || !(state.m_bDialogFullScreen || desc->m_bWindowed)) continue;
            const LRESULT index = SendDlgItemMessageA(dialog, IDC_DEVICE_DRIVER, CB_ADDSTRING, 0,
                                                      reinterpret_cast<LPARAM>(desc->GetName()));
            SendDlgItemMessageA(dialog, IDC_DEVICE_DRIVER, CB_SETITEMDATA, static_cast<WPARAM>(index),
                                reinterpret_cast<LPARAM>(desc));
        }
    }
    // Selects and records the first driver. With an empty list, item 0 gives CB_ERR and the device
    // becomes null.
    SendDlgItemMessageA(dialog, IDC_DEVICE_DRIVER, CB_SETCURSEL, 0, 0);
    const LRESULT first = SendDlgItemMessageA(dialog, IDC_DEVICE_DRIVER, CB_GETITEMDATA, 0, 0);
    state.m_pkDialogDevice = first == CB_ERR ? nullptr : reinterpret_cast<const SgDX7DeviceDesc*>(first);
}

void FillDeviceModeCombo(HWND dialog) {
    SgAppState& state = SgAppState::Get();
    SendDlgItemMessageA(dialog, IDC_DEVICE_RESOLUTION, CB_RESETCONTENT, 0, 0);
    // In windowed mode, or with no device, the resolution list stays empty and the mode is not
    // updated here; OK then reads null from the empty list.
    if (!state.m_bDialogFullScreen || !state.m_pkDialogDevice) return;
    int preferred = -1;
    const SgTPointerList<SgDX7DisplayMode*>& modes = state.m_pkDialogDevice->GetDisplayModes();
    for (auto pos = modes.GetHeadPos(); pos;) {
        const SgDX7DisplayMode* mode = modes.GetNext(pos);
        const unsigned int bits = mode->m_kFormat.m_kFormat.GetBitsPerPixel();
        char text[64];
        // Each entry reads like "800 x 600 x 32 bpp" and keeps its mode pointer as item data.
        snprintf(text, sizeof(text), "%u x %u x %u bpp", mode->m_uiWidth, mode->m_uiHeight, bits);
        const LRESULT index =
            SendDlgItemMessageA(dialog, IDC_DEVICE_RESOLUTION, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        SendDlgItemMessageA(dialog, IDC_DEVICE_RESOLUTION, CB_SETITEMDATA, static_cast<WPARAM>(index),
                            reinterpret_cast<LPARAM>(mode));
        // The first 640 x 480 16-bit mode becomes the selection; when there is none, item 0 is
        // selected.
        if (preferred < 0 && mode->m_uiWidth == 640 && mode->m_uiHeight == 480 && bits == 16) {
            preferred = static_cast<int>(index);
        }
    }
    SendDlgItemMessageA(dialog, IDC_DEVICE_RESOLUTION, CB_SETCURSEL, static_cast<WPARAM>(preferred < 0 ? 0 : preferred),
                        0);
    const LRESULT first = SendDlgItemMessageA(dialog, IDC_DEVICE_RESOLUTION, CB_GETITEMDATA, 0, 0);
    state.m_pkDialogMode = first == CB_ERR ? nullptr : reinterpret_cast<const SgDX7DisplayMode*>(first);
}

INT_PTR DeviceDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    SgAppState& state = SgAppState::Get();
    // Fills the mode list with Windowed (data 0) and Fullscreen (data 1) and starts windowed, then
    // fills the driver and resolution lists to match. Returning TRUE lets the system set the
    // default focus.
    if (message == WM_INITDIALOG) {
        SetDialogCaptionA(dialog, "Select DX7 Display Device");
        LRESULT index = SendDlgItemMessageA(dialog, IDC_DEVICE_MODE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Windowed"));
        SendDlgItemMessageA(dialog, IDC_DEVICE_MODE, CB_SETITEMDATA, static_cast<WPARAM>(index), 0);
        index = SendDlgItemMessageA(dialog, IDC_DEVICE_MODE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Fullscreen"));
        SendDlgItemMessageA(dialog, IDC_DEVICE_MODE, CB_SETITEMDATA, static_cast<WPARAM>(index), 1);
        SendDlgItemMessageA(dialog, IDC_DEVICE_MODE, CB_SETCURSEL, 0, 0);
        state.m_bDialogFullScreen = false;
        FillDeviceDriverCombo(dialog);
        FillDeviceModeCombo(dialog);
        return TRUE;
    }
    // Other messages return FALSE so the default dialog handling runs.
    if (message != WM_COMMAND) return FALSE;
    const int id = LOWORD(wParam);
    const uint16_t notification = HIWORD(wParam);
    switch (id) {
        case IDOK:
            // The selections are read before ResetCombos empties the lists. EndDialog with IDOK
            // makes DialogBoxIndirectParamA return non-zero.
            state.m_pkDialogDevice = SelectedItemData<SgDX7DeviceDesc>(dialog, IDC_DEVICE_DRIVER);
            state.m_pkDialogMode = SelectedItemData<SgDX7DisplayMode>(dialog, IDC_DEVICE_RESOLUTION);
            state.m_bDialogDeepZBuffer = IsDlgButtonChecked(dialog, IDC_DEVICE_ZBUFFER) == BST_CHECKED;
            ResetCombos(dialog);
            EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL:
            ResetCombos(dialog);
            // A result of 0 tells CreateRendererWithDialog to give up.
            EndDialog(dialog, 0);
            return TRUE;
        case IDC_DEVICE_DRIVER:
            // Confirming empties the lists, so reading the selection afterwards would lose the
            // driver that was double-clicked; the choice OK took stands.
            if (notification == CBN_DBLCLK) return DeviceDialogProc(dialog, WM_COMMAND, IDOK, 0);
            // Any other notification from the driver list re-reads its selection and refills the
            // resolutions for it.
            state.m_pkDialogDevice = SelectedItemData<SgDX7DeviceDesc>(dialog, IDC_DEVICE_DRIVER);
            FillDeviceModeCombo(dialog);
            return TRUE;
        case IDC_DEVICE_MODE: {
            const LRESULT selection = SendDlgItemMessageA(dialog, IDC_DEVICE_MODE, CB_GETCURSEL, 0, 0);
            if (selection != CB_ERR) {
                const bool fullScreen =
                    SendDlgItemMessageA(dialog, IDC_DEVICE_MODE, CB_GETITEMDATA, static_cast<WPARAM>(selection), 0) != 0;
                // Only a real switch between windowed and full screen refills both lists, since
                // the driver filter depends on that choice.
                if (fullScreen != state.m_bDialogFullScreen) {
                    state.m_bDialogFullScreen = fullScreen;
                    FillDeviceDriverCombo(dialog);
                    FillDeviceModeCombo(dialog);
                }
            }
            return TRUE;
        }
        default: return FALSE;
    }
}

SgDX7Renderer* CreateRendererWithDialog(HWND window, HWND renderWindow, bool stencil, bool& fullScreen) {
    SgAppState& state = SgAppState::Get();
    RECT remembered{};
    // Remembers the window rectangle so it can be put back after a failed attempt.
    GetWindowRect(window, &remembered);
    // Stencil is only requested on the first attempt.
    unsigned int flags = stencil ? static_cast<unsigned int>(SgDX7Renderer::CREATE_STENCIL) : 0u;
    for (;;) {
        // Reset at the start of each pass, so a cancelled dialog leaves fullScreen false.
        fullScreen = false;
        uint8_t* dialogTemplate = BuildDeviceDialogTemplate();
        if (!dialogTemplate) return nullptr;
        // A fresh template is built on each pass and freed as soon as the modal dialog returns.
        const INT_PTR result = DialogBoxIndirectParamA(state.m_hInstance, dialogTemplate, window, DeviceDialogProc, 0,
                                                       kDeviceDialogTemplateSize);
        delete[] dialogTemplate;
        // A result of 0 means Cancel, and the caller gets null.
        if (result == 0) return nullptr;
        fullScreen = state.m_bDialogFullScreen;
        flags |= state.m_bDialogDeepZBuffer ? SgDX7Renderer::CREATE_ZBUFFER_DEEP : SgDX7Renderer::CREATE_ZBUFFER_16;
        SgDX7Renderer* renderer;
        if (fullScreen) {
            const SgDX7DisplayMode* mode = state.m_pkDialogMode;
            // With no mode chosen, full screen falls back to 640 x 480 at 16 bits. A depth other
            // than 16 or 32 adds neither depth flag.
            const unsigned int width = mode ? mode->m_uiWidth : 640;
            const unsigned int height = mode ? mode->m_uiHeight : 480;
            const unsigned int bits = mode ? mode->m_kFormat.m_kFormat.GetBitsPerPixel() : 16;
            if (bits == 16) flags |= SgDX7Renderer::CREATE_16_BIT;
            if (bits == 32) flags |= SgDX7Renderer::CREATE_32_BIT;
            renderer = SgDX7Renderer::Create(1, width, height, flags, window, window, state.m_pkDialogDevice);
        } else {
            // Windowed creation renders into the child window, passes the top-level window as the
            // second handle, and gives no size.
            renderer = SgDX7Renderer::Create(0, 0, 0, flags, renderWindow, window, state.m_pkDialogDevice);
        }
        if (renderer) return renderer;
        // Restores the remembered window rectangle and reports the renderer's error text, then
        // loops back to the dialog.
        MoveWindow(window, remembered.left, remembered.top, remembered.right - remembered.left,
                   remembered.bottom - remembered.top, true);
        char text[512];
        snprintf(text, sizeof(text), "D3D Render Creation Error\nError string from renderer was:\n\"%s\"\n",
                 SgDX7Renderer::GetLastErrorText());
        MessageBoxA(nullptr, text, "Renderer Creation Failure", MB_TOPMOST);
        // Retries start from no flags, so stencil and the earlier depth flags are not repeated.
        flags = 0;
    }
}

SgDX7Renderer* CreateRendererFromDefaults(HWND window, HWND renderWindow, int bitDepth, int width, int height,
                                          bool stencil, bool multitexture, bool hardware, bool fullScreen) {
    // Always asks for a 16-bit z-buffer; stencil and no-multitexture are added on request.
    unsigned int flags = SgDX7Renderer::CREATE_ZBUFFER_16;
    if (stencil) flags |= SgDX7Renderer::CREATE_STENCIL;
    if (!multitexture) flags |= SgDX7Renderer::CREATE_NO_MULTITEXTURE;
    // Uses the default software device when hardware is off, otherwise the default full-screen or
    // windowed device.
    const SgDX7DeviceDesc* desc = !hardware  ? SgDX7GetDefaultSoftwareDevice()
                                  : fullScreen ? SgDX7GetDefaultFullscreenDevice()
                                               : SgDX7GetDefaultWindowedDevice();
    // An explicit depth of 16 or 32 creates the renderer at the given size. It draws to the
    // top-level window in full screen and to the render child otherwise. For example, 32 bits at
    // 800 x 600 in full screen gives CREATE_ZBUFFER_16 | CREATE_32_BIT at 800 x 600 on the
    // top-level window.
    if (bitDepth == 16 || bitDepth == 32) {
        flags |= bitDepth == 16 ? SgDX7Renderer::CREATE_16_BIT : SgDX7Renderer::CREATE_32_BIT;
        return SgDX7Renderer::Create(1, static_cast<unsigned int>(width), static_cast<unsigned int>(height), flags,
                                     fullScreen ? window : renderWindow, nullptr, desc);
    }
    // Any other depth gives full screen at 640 x 480 on the top-level window, or windowed
    // rendering on the render child.
    if (fullScreen) return SgDX7Renderer::Create(1, 640, 480, flags, window, nullptr, desc);
    return SgDX7Renderer::Create(0, 0, 0, flags, renderWindow, nullptr, desc);
}

SgDX7Renderer* CreateRendererFromOptions(HWND window, HWND renderWindow, bool dialogAllowed, int bitDepth, int width,
                                         int height, bool stencil, bool multitexture, bool& hardware,
                                         bool& fullScreen) {
    // The dialog only runs when it is allowed and no bit depth is forced. Only the dialog path
    // writes fullScreen back; hardware is passed on by value, so neither path changes it.
    if (dialogAllowed && bitDepth == 0) return CreateRendererWithDialog(window, renderWindow, stencil, fullScreen);
    return CreateRendererFromDefaults(window, renderWindow, bitDepth, width, height, stencil, multitexture, hardware,
                                      fullScreen);
}
