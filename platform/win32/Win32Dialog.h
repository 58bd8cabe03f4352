#pragma once
// Dialogs built in memory: a DLGTEMPLATE in its byte layout (UTF-16 strings, items on 4-byte
// boundaries) run modally with a dialog procedure over controls made from its items. Combo boxes
// keep their items, item data and selection; check boxes their state; the dialog its caption.
//
// Who plays the user is a driver: the tests install a script that selects, clicks and double
// clicks; without one the default driver confirms the first dialog as it was filled (OK), so the
// preselected items are taken, and cancels any later one. A dialog the driver leaves open gets Cancel.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32/Win32MessageBox.h"
#include "platform/win32/Win32Types.h"

using INT_PTR = intptr_t;
using DLGPROC = INT_PTR (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

constexpr UINT WM_INITDIALOG = 0x0110;

// Dialog styles.
constexpr uint32_t DS_SETFONT = 0x00000040;
constexpr uint32_t DS_MODALFRAME = 0x00000080;
constexpr uint32_t DS_NOIDLEMSG = 0x00000100;
constexpr uint32_t DS_SETFOREGROUND = 0x00000200;
constexpr uint32_t DS_3DLOOK = 0x00000004;
constexpr uint32_t DS_CENTER = 0x00000800;
constexpr uint32_t WS_VSCROLL = 0x00200000;
constexpr uint32_t WS_TABSTOP = 0x00010000;

// Control styles.
constexpr uint32_t CBS_DROPDOWNLIST = 0x0003;
constexpr uint32_t BS_PUSHBUTTON = 0x0000;
constexpr uint32_t BS_AUTOCHECKBOX = 0x0003;

// Combo-box messages, results and notifications.
constexpr UINT CB_GETCOUNT = 0x0146;
constexpr UINT CB_GETCURSEL = 0x0147;
constexpr UINT CB_GETLBTEXT = 0x0148;
constexpr UINT CB_ADDSTRING = 0x0143;
constexpr UINT CB_RESETCONTENT = 0x014B;
constexpr UINT CB_SETCURSEL = 0x014E;
constexpr UINT CB_GETITEMDATA = 0x0150;
constexpr UINT CB_SETITEMDATA = 0x0151;
constexpr LRESULT CB_ERR = -1;
constexpr uint16_t CBN_SELCHANGE = 1;
constexpr uint16_t CBN_DBLCLK = 2;
// Button messages and states.
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr uint16_t BN_CLICKED = 0;
constexpr WPARAM BST_UNCHECKED = 0;
constexpr WPARAM BST_CHECKED = 1;

// A template read back from its bytes.
struct Win32DialogItemTemplate {
    uint32_t style = 0;
    uint32_t exStyle = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    uint16_t id = 0;
    std::string className;
    std::string text;
};

struct Win32DialogTemplate {
    uint32_t style = 0;
    uint32_t exStyle = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::string title;
    uint16_t pointSize = 0;
    std::string font;
    std::vector<Win32DialogItemTemplate> items;
};

// Reads a DLGTEMPLATE of at most size bytes; false when it is damaged or runs past the end (menus,
// classes and creation data must be empty or plain strings).
bool Win32ParseDialogTemplate(const void* bytes, size_t size, Win32DialogTemplate& out);

// Runs the dialog modally: WM_INITDIALOG, then the driver; returns what EndDialog was given, or -1
// when the template cannot be read. A DLGTEMPLATE carries no size of its own, so the caller says
// how many bytes it may be read from.
INT_PTR DialogBoxIndirectParamA(HINSTANCE instance, const void* dialogTemplate, HWND parent, DLGPROC proc,
                                LPARAM initParam, size_t templateSize);
// Ends the modal run with the result once the procedure returns.
bool EndDialog(HWND dialog, INT_PTR result);
// A message to the control of that id: the combo-box and button messages above.
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
UINT IsDlgButtonChecked(HWND dialog, int id);
bool SetDialogCaptionA(HWND dialog, const char* text);

// ---- Playing the user.
using Win32DialogDriver = std::function<void(HWND dialog)>;
// Installs the driver of later dialogs; null restores the default (OK).
void Win32SetDialogDriver(Win32DialogDriver driver);
// Selects a combo item and tells the procedure (CBN_SELCHANGE).
void Win32DialogSelect(HWND dialog, int id, int index);
// Double-clicks the selected combo item (CBN_DBLCLK).
void Win32DialogDoubleClick(HWND dialog, int id);
// Clicks a button: a check box toggles first; then BN_CLICKED.
void Win32DialogClick(HWND dialog, int id);
// What the dialog shows, for scripts and tests.
std::string Win32DialogCaption(HWND dialog);
std::vector<std::string> Win32DialogComboItems(HWND dialog, int id);
int Win32DialogComboSelection(HWND dialog, int id);
bool Win32DialogIsEnded(HWND dialog);
const Win32DialogTemplate* Win32DialogGetTemplate(HWND dialog);

// Forgets the driver (between tests).
void Win32DialogResetForTests();
