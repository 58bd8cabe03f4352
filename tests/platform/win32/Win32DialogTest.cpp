/*
 * Tests the Win32 dialog layer with a dialog template built byte by byte in memory. One test
 * checks the parser reads the template back field by field, another that damaged templates are
 * refused and never reach the procedure. The rest run the template through DialogBoxIndirectParamA
 * with TestProc, which records messages into the fixture's Seen through g_seen, while a script
 * installed with Win32SetDialogDriver reads and drives the open dialog. Without a script the first
 * dialog is confirmed and later ones cancelled until Win32DialogResetForTests.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/Win32Dialog.h"
#include "platform/win32/Win32Window.h"

namespace {

// Control ids shared by the template, the procedure and the scripts.
constexpr int kCombo = 100;
constexpr int kCheck = 101;

// A DLGTEMPLATE written byte by byte: a combo box, a check box and OK, in the layout Windows
// reads (UTF-16 strings, items on 4-byte boundaries).
class TemplateBytes {
public:
    void U16(uint16_t v) {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v) {
        U16(static_cast<uint16_t>(v));
        U16(static_cast<uint16_t>(v >> 16));
    }
    void Str(const char* text) {
        // Each ASCII byte widens to one UTF-16 unit, then a zero unit ends the string.
        for (; *text; ++text) U16(static_cast<uint8_t>(*text));
        U16(0);
    }
    void Align() {
        while (bytes.size() % 4) bytes.push_back(0);
    }
    // The item header is style, extended style, x, y, cx, cy and id: 4 + 4 + 5 × 2 = 18 bytes
    // before the class name.
    void Item(uint32_t style, int16_t x, int16_t y, int16_t cx, int16_t cy, uint16_t id, const char* cls,
              const char* text) {
        Align();
        U32(style);
        U32(0);
        U16(static_cast<uint16_t>(x));
        U16(static_cast<uint16_t>(y));
        U16(static_cast<uint16_t>(cx));
        U16(static_cast<uint16_t>(cy));
        U16(id);
        Str(cls);
        Str(text);
        // Creation-data size of zero; the damaged-template test sets this word of the last item to
        // 4.
        U16(0);
    }

    std::vector<uint8_t> bytes;
};

std::vector<uint8_t> SmallDialog() {
    TemplateBytes t;
    // Header: style, extended style, three items, x 1, y 2, cx 120, cy 60, then an empty menu and
    // class.
    t.U32(WS_POPUP | WS_CAPTION | DS_SETFONT);
    t.U32(0);
    t.U16(3);
    t.U16(1);
    t.U16(2);
    t.U16(120);
    t.U16(60);
    t.U16(0);
    t.U16(0);
    t.Str("Pick");
    t.U16(9);
    t.Str("Arial");
    t.Item(WS_CHILD | CBS_DROPDOWNLIST, 5, 5, 80, 40, kCombo, "COMBOBOX", "");
    t.Item(WS_CHILD | BS_AUTOCHECKBOX, 5, 25, 80, 12, kCheck, "BUTTON", "Deep");
    t.Item(WS_CHILD | BS_PUSHBUTTON, 5, 40, 40, 12, IDOK, "BUTTON", "OK");
    return t.bytes;
}

// What the procedure saw, and what it did: on WM_INITDIALOG it fills the combo; OK and Cancel
// end the dialog with 7 and 0.
struct Seen {
    std::vector<std::string> messages;
    LPARAM initParam = 0;
    bool checkedAtOk = false;
    LRESULT selectionAtOk = CB_ERR;
};

// TestProc is a plain function, so it reaches the fixture's record through this pointer, set only
// between SetUp and TearDown.
Seen* g_seen = nullptr;

INT_PTR TestProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        g_seen->messages.push_back("init");
        g_seen->initParam = lParam;
        // Item data is 10 plus the index: alpha 10, beta 11, gamma 12, which the script reads back
        // at index 2.
        for (const char* text : {"alpha", "beta", "gamma"}) {
            const LRESULT index = SendDlgItemMessageA(dialog, kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
            SendDlgItemMessageA(dialog, kCombo, CB_SETITEMDATA, static_cast<WPARAM>(index), 10 + index);
        }
        // Selects beta, index 1, which an unscripted confirm reports at OK.
        SendDlgItemMessageA(dialog, kCombo, CB_SETCURSEL, 1, 0);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    g_seen->messages.push_back("command " + std::to_string(LOWORD(wParam)) + " " + std::to_string(HIWORD(wParam)));
    if (LOWORD(wParam) == IDOK) {
        g_seen->checkedAtOk = IsDlgButtonChecked(dialog, kCheck) == BST_CHECKED;
        g_seen->selectionAtOk = SendDlgItemMessageA(dialog, kCombo, CB_GETCURSEL, 0, 0);
        EndDialog(dialog, 7);
    } else if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, 0);
    }
    return TRUE;
}

class Win32DialogTest : public ::testing::Test {
protected:
    void SetUp() override { g_seen = &seen; }
    // The executable's reset already clears the dialog driver around every test.
    void TearDown() override { g_seen = nullptr; }
    INT_PTR Run(const std::vector<uint8_t>& bytes) {
        // No instance or parent; 42 reaches WM_INITDIALOG as lParam, and the template's byte count
        // is passed as the last argument.
        return DialogBoxIndirectParamA(nullptr, bytes.data(), nullptr, TestProc, 42, bytes.size());
    }

    Seen seen;
};

}  // namespace

TEST_F(Win32DialogTest, AHandBuiltTemplateReadsBackFieldByField) {
    const std::vector<uint8_t> bytes = SmallDialog();
    Win32DialogTemplate parsed;
    ASSERT_TRUE(Win32ParseDialogTemplate(bytes.data(), bytes.size(), parsed));
    EXPECT_EQ(parsed.style, WS_POPUP | WS_CAPTION | DS_SETFONT);
    EXPECT_EQ(parsed.x, 1);
    EXPECT_EQ(parsed.y, 2);
    EXPECT_EQ(parsed.cx, 120);
    EXPECT_EQ(parsed.cy, 60);
    EXPECT_EQ(parsed.title, "Pick");
    EXPECT_EQ(parsed.pointSize, 9);
    EXPECT_EQ(parsed.font, "Arial");
    ASSERT_EQ(parsed.items.size(), 3u);
    const Win32DialogItemTemplate& check = parsed.items[1];
    EXPECT_EQ(check.style, WS_CHILD | BS_AUTOCHECKBOX);
    EXPECT_EQ(check.x, 5);
    EXPECT_EQ(check.y, 25);
    EXPECT_EQ(check.cx, 80);
    EXPECT_EQ(check.cy, 12);
    EXPECT_EQ(check.id, kCheck);
    EXPECT_EQ(check.className, "BUTTON");
    EXPECT_EQ(check.text, "Deep");
    EXPECT_EQ(parsed.items[2].id, IDOK);
}

TEST_F(Win32DialogTest, DamagedTemplatesAreRefusedWithoutRunningTheProcedure) {
    const std::vector<uint8_t> good = SmallDialog();
    std::vector<uint8_t> ordinalClass = good;
    // The first item's class field (after its 18 bytes of header, at the first 4-byte boundary
    // past the font name) as an ordinal: 0xFFFF, 0x0085.
    size_t firstItem = 0;
    {
        // Rebuilds the header to find the first item: 22 bytes of fixed fields, 10 for "Pick", 2
        // for the size and 12 for "Arial" make 46, aligned to 48.
        TemplateBytes head;
        head.U32(0);
        head.U32(0);
        for (int i = 0; i < 7; ++i) head.U16(0);
        head.Str("Pick");
        head.U16(9);
        head.Str("Arial");
        head.Align();
        firstItem = head.bytes.size();
    }
    // Bytes 66 and 67, that is 48 plus 18, are the first unit of the first item's class name.
    ordinalClass[firstItem + 18] = 0xFF;
    ordinalClass[firstItem + 19] = 0xFF;
    std::vector<uint8_t> creationData = good;
    // The last two bytes are the last item's creation-data size.
    creationData[creationData.size() - 2] = 4;
    // The title starts at byte 22, so 24 bytes hold only its first unit; cutting the last byte
    // splits the final size word.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"header cut short", std::vector<uint8_t>(good.begin(), good.begin() + 10)},
        {"title without its end", std::vector<uint8_t>(good.begin(), good.begin() + 24)},
        {"last item cut short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"class as an ordinal", ordinalClass},
        {"creation data", creationData},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Win32DialogTemplate parsed;
        EXPECT_FALSE(Win32ParseDialogTemplate(c.bytes.data(), c.bytes.size(), parsed));
        // Run returns -1 for each damaged template, and the check after the loop shows the
        // procedure never saw a message.
        EXPECT_EQ(Run(c.bytes), -1);
    }
    EXPECT_TRUE(seen.messages.empty());
}

TEST_F(Win32DialogTest, AScriptSelectsChecksAndConfirms) {
    // The script runs while the dialog is open, after WM_INITDIALOG filled the combo.
    Win32SetDialogDriver([](HWND dialog) {
        EXPECT_EQ(Win32DialogCaption(dialog), "Pick");
        EXPECT_EQ(Win32DialogComboItems(dialog, kCombo), (std::vector<std::string>{"alpha", "beta", "gamma"}));
        EXPECT_EQ(Win32DialogComboSelection(dialog, kCombo), 1);
        EXPECT_EQ(SendDlgItemMessageA(dialog, kCombo, CB_GETITEMDATA, 2, 0), 12);
        EXPECT_EQ(SendDlgItemMessageA(dialog, kCombo, CB_GETITEMDATA, 3, 0), CB_ERR);
        char text[16] = {};
        EXPECT_EQ(SendDlgItemMessageA(dialog, kCombo, CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(text)), 5);
        EXPECT_STREQ(text, "gamma");
        Win32DialogSelect(dialog, kCombo, 2);
        // Selecting logs "command 100 1", the double click "command 100 2".
        Win32DialogDoubleClick(dialog, kCombo);
        // Three clicks leave the box checked, as checkedAtOk shows, each logged as "command 101
        // 0".
        Win32DialogClick(dialog, kCheck);
        Win32DialogClick(dialog, kCheck);
        Win32DialogClick(dialog, kCheck);
        EXPECT_TRUE(SetDialogCaptionA(dialog, "Picked"));
        EXPECT_EQ(Win32DialogCaption(dialog), "Picked");
        // TestProc records the state at OK and ends the dialog with 7.
        Win32DialogClick(dialog, IDOK);
        EXPECT_TRUE(Win32DialogIsEnded(dialog));
        // An ended dialog takes no more commands.
        Win32DialogClick(dialog, IDCANCEL);
    });
    EXPECT_EQ(Run(SmallDialog()), 7);
    EXPECT_EQ(seen.initParam, 42);
    // The cancel click after the end adds nothing: the record stops at OK, id 1.
    EXPECT_EQ(seen.messages, (std::vector<std::string>{"init", "command 100 1", "command 100 2", "command 101 0",
                                                       "command 101 0", "command 101 0", "command 1 0"}));
    EXPECT_TRUE(seen.checkedAtOk);
    EXPECT_EQ(seen.selectionAtOk, 2);
}

TEST_F(Win32DialogTest, ResettingAComboEmptiesItAndClearsItsSelection) {
    Win32SetDialogDriver([](HWND dialog) {
        // Index 5 is out of range for three items: the call fails and leaves no selection.
        EXPECT_EQ(SendDlgItemMessageA(dialog, kCombo, CB_SETCURSEL, 5, 0), CB_ERR);
        EXPECT_EQ(Win32DialogComboSelection(dialog, kCombo), -1);
        SendDlgItemMessageA(dialog, kCombo, CB_SETCURSEL, 0, 0);
        SendDlgItemMessageA(dialog, kCombo, CB_RESETCONTENT, 0, 0);
        EXPECT_EQ(SendDlgItemMessageA(dialog, kCombo, CB_GETCOUNT, 0, 0), 0);
        EXPECT_EQ(SendDlgItemMessageA(dialog, kCombo, CB_GETCURSEL, 0, 0), CB_ERR);
        EXPECT_EQ(SendDlgItemMessageA(dialog, kCombo, CB_GETITEMDATA, 0, 0), CB_ERR);
        // Messages to a control the dialog lacks answer 0.
        EXPECT_EQ(SendDlgItemMessageA(dialog, 999, CB_GETCOUNT, 0, 0), 0);
    });
    // The script left the dialog open: it is cancelled.
    EXPECT_EQ(Run(SmallDialog()), 0);
    EXPECT_EQ(seen.messages.back(), "command 2 0");
}

// Without a script the first dialog is confirmed as it was filled and later ones are cancelled,
// so a dialog offered again after a failure cannot loop for ever.
TEST_F(Win32DialogTest, WithoutAScriptOnlyTheFirstDialogIsConfirmed) {
    EXPECT_EQ(Run(SmallDialog()), 7);
    EXPECT_EQ(seen.selectionAtOk, 1);
    EXPECT_EQ(Run(SmallDialog()), 0);
    EXPECT_EQ(Run(SmallDialog()), 0);
    // Resets the dialog layer, after which the next dialog is confirmed again.
    Win32DialogResetForTests();
    EXPECT_EQ(Run(SmallDialog()), 7);
}
