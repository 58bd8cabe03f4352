#pragma once
// The engine application's renderer creation: silently from the default device descriptions, or
// through the in-memory device-selection dialog in which the user picks windowed or full-screen
// mode, the driver and the display mode.
#include <cstddef>
#include <cstdint>

#include "platform/win32/Win32Dialog.h"
#include "platform/win32/Win32Types.h"

class SgDX7Renderer;

// The dialog's buffer size and control ids.
constexpr size_t kDeviceDialogTemplateSize = 900;
enum : int {
    IDC_DEVICE_DRIVER = 1000,
    IDC_DEVICE_MODE = 1001,
    IDC_DEVICE_RESOLUTION = 1002,
    IDC_DEVICE_ZBUFFER = 1003,
};

// A zeroed 900-byte buffer holding the dialog's DLGTEMPLATE (free it with delete[]); null when it
// cannot be allocated.
uint8_t* BuildDeviceDialogTemplate();
INT_PTR DeviceDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
void FillDeviceDriverCombo(HWND dialog);
void FillDeviceModeCombo(HWND dialog);

// The dialog, repeated after a failed creation (with a message and without the stencil
// preference) until a renderer exists or the user cancels.
SgDX7Renderer* CreateRendererWithDialog(HWND window, HWND renderWindow, bool stencil, bool& fullScreen);
// The dialog when allowed and no bit depth is asked; otherwise the default devices.
SgDX7Renderer* CreateRendererFromOptions(HWND window, HWND renderWindow, bool dialogAllowed, int bitDepth, int width,
                                         int height, bool stencil, bool multitexture, bool& hardware,
                                         bool& fullScreen);
// The default device descriptions: full screen at width x height for bit depth 16 or 32, else
// full screen at 640 x 480 or windowed by the full-screen option.
SgDX7Renderer* CreateRendererFromDefaults(HWND window, HWND renderWindow, int bitDepth, int width, int height,
                                          bool stencil, bool multitexture, bool hardware, bool fullScreen);
