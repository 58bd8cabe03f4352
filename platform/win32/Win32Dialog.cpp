/*
 * Runs a dialog template without any real window: the template's bytes are parsed into a layout,
 * each item becomes a Control holding combo items, a selection and a check state, and the Dialog
 * object's own address serves as its handle. DialogBoxIndirectParamA sends WM_INITDIALOG, hands
 * the dialog to the driver, then cancels it if it is still open. Simulated clicks and selections
 * reach the procedure as WM_COMMAND through Command. Handles are checked against the list of open
 * dialogs, so calls on a finished run find nothing.
 */
#include "platform/win32/Win32Dialog.h"

#include <cstring>
#include <memory>

#include "platform/win32/Win32Window.h"

namespace {

struct ComboItem {
    std::string text;
    LPARAM data = 0;
};

// One per template item, in template order; a selection of -1 means no combo item is chosen.
struct Control {
    Win32DialogItemTemplate item;
    std::vector<ComboItem> comboItems;
    int selection = -1;
    bool checked = false;
};

// EndDialog sets ended and result; the run reads result only once ended is set, and returns 0
// otherwise.
struct Dialog {
    Win32DialogTemplate layout;
    std::vector<Control> controls;
    DLGPROC proc = nullptr;
    std::string caption;
    bool ended = false;
    INT_PTR result = 0;

    // Ids are compared cut to 16 bits, as template ids are stored; with duplicate ids the first
    // control wins.
    Control* Find(int id) {
        for (Control& control : controls) {
            if (control.item.id == static_cast<uint16_t>(id)) return &control;
        }
        return nullptr;
    }
};

// An empty function means no script is installed, and the confirm-once default applies.
Win32DialogDriver& Driver() {
    static Win32DialogDriver driver;
    return driver;
}

// Dialogs the default driver has confirmed; it confirms only the first, so a dialog offered again
// after a failure is cancelled instead of being confirmed for ever.
int& DefaultConfirmations() {
    static int count = 0;
    return count;
}

// Dialog handles are the dialogs themselves; a list of the open ones lets stale handles be told.
std::vector<Dialog*>& OpenDialogs() {
    static std::vector<Dialog*> open;
    return open;
}

// Null for a handle not in the open list, which each caller below turns into a no-op, false, 0 or
// an empty answer.
Dialog* FromHandle(HWND dialog) {
    for (Dialog* open : OpenDialogs()) {
        if (open == dialog) return open;
    }
    return nullptr;
}

// Reads little-endian fields from a bounded buffer; a read that would pass the end fails instead.
class Reader {
public:
    Reader(const void* bytes, size_t size) : m_bytes(static_cast<const uint8_t*>(bytes)), m_size(size) {}

    bool U16(uint16_t& value) {
        // Written as size minus position so the test cannot overflow; the first clause catches a
        // position Align4 already moved past the end.
        if (m_pos > m_size || m_size - m_pos < 2) return false;
        value = static_cast<uint16_t>(m_bytes[m_pos] | m_bytes[m_pos + 1] << 8);
        m_pos += 2;
        return true;
    }
    bool I16(int16_t& value) {
        uint16_t raw;
        if (!U16(raw)) return false;
        value = static_cast<int16_t>(raw);
        return true;
    }
    bool U32(uint32_t& value) {
        uint16_t low, high;
        if (!U16(low) || !U16(high)) return false;
        value = static_cast<uint32_t>(low) | static_cast<uint32_t>(high) << 16;
        return true;
    }
    // A zero-terminated UTF-16 string, as UTF-8.
    bool String(std::string& out) {
        out.clear();
        for (;;) {
            uint16_t unit;
            if (!U16(unit)) return false;
            if (unit == 0) return true;
            // Each UTF-16 unit becomes one UTF-8 sequence, e.g. 0xE9 gives the bytes 0xC3 0xA9.
            if (unit < 0x80) {
                out += static_cast<char>(unit);
            } else if (unit < 0x800) {
                out += static_cast<char>(0xC0 | unit >> 6);
                out += static_cast<char>(0x80 | (unit & 0x3F));
            } else {
                out += static_cast<char>(0xE0 | unit >> 12);
                out += static_cast<char>(0x80 | (unit >> 6 & 0x3F));
                out += static_cast<char>(0x80 | (unit & 0x3F));
            }
        }
    }
    // A menu or class field: empty, or a string (ordinals are not used by our templates).
    bool NameField(std::string& out) {
        // Peeks at the first unit without consuming it: 0xFFFF marks an ordinal and is refused,
        // while 0 is an empty string that String reads as a lone terminator.
        if (m_pos > m_size || m_size - m_pos < 2) return false;
        const uint16_t first = static_cast<uint16_t>(m_bytes[m_pos] | m_bytes[m_pos + 1] << 8);
        if (first == 0xFFFF) return false;
        return String(out);
    }
    bool Align4() {
        // Rounds the position up to a multiple of 4, e.g. 6 becomes 8; false when that lands past
        // the end.
        m_pos = (m_pos + 3) & ~static_cast<size_t>(3);
        return m_pos <= m_size;
    }

private:
    const uint8_t* m_bytes;
    size_t m_size;
    size_t m_pos = 0;
};

// Unknown messages return 0; an index outside the list gives CB_ERR, and for CB_SETCURSEL it also
// clears the selection.
LRESULT ComboMessage(Control& control, UINT message, WPARAM wParam, LPARAM lParam) {
    const size_t count = control.comboItems.size();
    // wParam is unsigned, so a negative index wraps to a huge value and counts as out of range,
    // e.g. Win32DialogSelect with -1 clears the selection.
    const bool inRange = wParam < count;
    switch (message) {
        case CB_RESETCONTENT:
            control.comboItems.clear();
            control.selection = -1;
            return 0;
        case CB_ADDSTRING:
            control.comboItems.push_back({lParam ? reinterpret_cast<const char*>(lParam) : "", 0});
            // The new item's index is the count taken before the push.
            return static_cast<LRESULT>(count);
        case CB_GETCOUNT: return static_cast<LRESULT>(count);
        case CB_GETCURSEL: return control.selection;
        case CB_SETCURSEL:
            control.selection = inRange ? static_cast<int>(wParam) : -1;
            return inRange ? static_cast<LRESULT>(wParam) : CB_ERR;
        case CB_SETITEMDATA:
            if (!inRange) return CB_ERR;
            control.comboItems[wParam].data = lParam;
            return 0;
        case CB_GETITEMDATA: return inRange ? control.comboItems[wParam].data : CB_ERR;
        case CB_GETLBTEXT:
            if (!inRange || !lParam) return CB_ERR;
            strcpy(reinterpret_cast<char*>(lParam), control.comboItems[wParam].text.c_str());
            return static_cast<LRESULT>(control.comboItems[wParam].text.size());
        default: return 0;
    }
}

// Packs the notification into the high word and the id into the low word, e.g. CBN_SELCHANGE for
// id 5 gives 0x00010005; a null or ended dialog gets nothing.
void Command(Dialog* dialog, int id, uint16_t notification) {
    if (!dialog || dialog->ended) return;
    dialog->proc(dialog, WM_COMMAND, static_cast<WPARAM>(static_cast<uint32_t>(notification) << 16 | static_cast<uint16_t>(id)),
                 0);
}

}  // namespace

// Fields are read in DLGTEMPLATE order: header, menu, class and title, then the font only under
// DS_SETFONT, then each item from a 4-byte boundary.
bool Win32ParseDialogTemplate(const void* bytes, size_t size, Win32DialogTemplate& out) {
    if (!bytes) return false;
    Reader reader(bytes, size);
    // Reset first, so a failed parse may leave out partly filled.
    out = Win32DialogTemplate();
    uint16_t itemCount;
    std::string menu, className;
    if (!reader.U32(out.style) || !reader.U32(out.exStyle) || !reader.U16(itemCount) || !reader.I16(out.x) ||
        !reader.I16(out.y) || !reader.I16(out.cx) || !reader.I16(out.cy) || !reader.NameField(menu) ||
        !reader.NameField(className) || !reader.String(out.title)) {
        return false;
    }
    if ((out.style & DS_SETFONT) && (!reader.U16(out.pointSize) || !reader.String(out.font))) return false;
    for (uint16_t i = 0; i < itemCount; ++i) {
        Win32DialogItemTemplate item;
        uint16_t extra;
        if (!reader.Align4() || !reader.U32(item.style) || !reader.U32(item.exStyle) || !reader.I16(item.x) ||
            !reader.I16(item.y) || !reader.I16(item.cx) || !reader.I16(item.cy) || !reader.U16(item.id) ||
            !reader.NameField(item.className) || !reader.NameField(item.text) || !reader.U16(extra) || extra != 0) {
            return false;
        }
        out.items.push_back(item);
    }
    return true;
}

INT_PTR DialogBoxIndirectParamA(HINSTANCE, const void* dialogTemplate, HWND, DLGPROC proc, LPARAM initParam,
                                size_t templateSize) {
    // The unique_ptr frees the dialog on every return, including the -1 path taken before it is
    // listed as open.
    auto dialog = std::make_unique<Dialog>();
    if (!proc || !Win32ParseDialogTemplate(dialogTemplate, templateSize, dialog->layout)) return -1;
    dialog->proc = proc;
    dialog->caption = dialog->layout.title;
    for (const Win32DialogItemTemplate& item : dialog->layout.items) dialog->controls.push_back({item, {}, -1, false});
    // Listed before WM_INITDIALOG so the procedure can already send messages and call EndDialog on
    // its handle.
    OpenDialogs().push_back(dialog.get());
    proc(dialog.get(), WM_INITDIALOG, 0, initParam);
    if (!dialog->ended) {
        if (Driver()) {
            Driver()(dialog.get());
        } else if (DefaultConfirmations()++ == 0) {
            Command(dialog.get(), IDOK, BN_CLICKED);
        }
    }
    // A procedure that ignores IDCANCEL leaves ended false, and the run then returns 0.
    if (!dialog->ended) Command(dialog.get(), IDCANCEL, BN_CLICKED);
    const INT_PTR result = dialog->ended ? dialog->result : 0;
    // Taking the pointer out makes the handle stale at once, so later calls on it fail.
    std::erase(OpenDialogs(), dialog.get());
    return result;
}

// Only marks the dialog; the modal run sees ended after the procedure returns.
bool EndDialog(HWND handle, INT_PTR result) {
    Dialog* dialog = FromHandle(handle);
    if (!dialog) return false;
    dialog->ended = true;
    dialog->result = result;
    return true;
}

LRESULT SendDlgItemMessageA(HWND handle, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    Dialog* dialog = FromHandle(handle);
    Control* control = dialog ? dialog->Find(id) : nullptr;
    if (!control) return 0;
    // Class names must match exactly as parsed; any other control takes the button messages, and
    // BM_SETCHECK counts anything but BST_CHECKED as unchecked.
    if (control->item.className == "COMBOBOX") return ComboMessage(*control, message, wParam, lParam);
    if (message == BM_GETCHECK) return control->checked ? BST_CHECKED : BST_UNCHECKED;
    if (message == BM_SETCHECK) control->checked = wParam == BST_CHECKED;
    return 0;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    return static_cast<UINT>(SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0));
}

bool SetDialogCaptionA(HWND handle, const char* text) {
    Dialog* dialog = FromHandle(handle);
    if (!dialog) return false;
    dialog->caption = text ? text : "";
    return true;
}

void Win32SetDialogDriver(Win32DialogDriver driver) { Driver() = std::move(driver); }

// The selection is set before the procedure hears CBN_SELCHANGE, so CB_GETCURSEL already reads the
// new index.
void Win32DialogSelect(HWND handle, int id, int index) {
    SendDlgItemMessageA(handle, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    Command(FromHandle(handle), id, CBN_SELCHANGE);
}

void Win32DialogDoubleClick(HWND handle, int id) { Command(FromHandle(handle), id, CBN_DBLCLK); }

void Win32DialogClick(HWND handle, int id) {
    Dialog* dialog = FromHandle(handle);
    Control* control = dialog ? dialog->Find(id) : nullptr;
    // Only BUTTON controls whose low four style bits equal BS_AUTOCHECKBOX toggle; BN_CLICKED is
    // sent even for an id with no control.
    if (control && control->item.className == "BUTTON" && (control->item.style & 0xF) == BS_AUTOCHECKBOX) {
        control->checked = !control->checked;
    }
    Command(dialog, id, BN_CLICKED);
}

std::string Win32DialogCaption(HWND handle) {
    Dialog* dialog = FromHandle(handle);
    return dialog ? dialog->caption : std::string();
}

std::vector<std::string> Win32DialogComboItems(HWND handle, int id) {
    std::vector<std::string> texts;
    Dialog* dialog = FromHandle(handle);
    if (Control* control = dialog ? dialog->Find(id) : nullptr) {
        for (const ComboItem& item : control->comboItems) texts.push_back(item.text);
    }
    return texts;
}

int Win32DialogComboSelection(HWND handle, int id) {
    return static_cast<int>(SendDlgItemMessageA(handle, id, CB_GETCURSEL, 0, 0));
}

// A handle not in the open list counts as ended, so a finished run reads as ended.
bool Win32DialogIsEnded(HWND handle) {
    Dialog* dialog = FromHandle(handle);
    return !dialog || dialog->ended;
}

const Win32DialogTemplate* Win32DialogGetTemplate(HWND handle) {
    Dialog* dialog = FromHandle(handle);
    return dialog ? &dialog->layout : nullptr;
}

// Leaves the open list alone and clears only the script and the default's confirmation count.
void Win32DialogResetForTests() {
    Driver() = nullptr;
    DefaultConfirmations() = 0;
}
