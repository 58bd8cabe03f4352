/*
 * Sends each message box to the installed presenter. When no presenter is installed, or it returns
 * 0, the box's caption and text go to standard error as one line and the default button is
 * returned.
 */
#include "platform/win32/Win32MessageBox.h"

#include <cstdio>

namespace {

struct MessageBoxState {
    Win32MessageBoxPresenter presenter = nullptr;
    void* context = nullptr;
};

MessageBoxState& MessageBoxStateRef() {
    static MessageBoxState state;
    return state;
}

int DefaultButton(unsigned int type) {
    // The low four bits select the button set: MB_YESNO answers IDYES, and every other set,
    // MB_OKCANCEL included, answers IDOK.
    switch (type & 0xF) {
    case MB_YESNO:
        return IDYES;
    default:
        return IDOK;
    }
}

}  // namespace

int MessageBoxA(HWND owner, const char* text, const char* caption, unsigned int type) {
    MessageBoxState& s = MessageBoxStateRef();
    if (s.presenter) {
        const int answer = s.presenter(owner, text, caption, type, s.context);
        // An answer of 0 means the box was not shown, so control falls through to the
        // standard-error path.
        if (answer != 0) return answer;
    }
    fprintf(stderr, "[%s] %s\n", caption ? caption : "", text ? text : "");
    return DefaultButton(type);
}

void Win32SetMessageBoxPresenter(Win32MessageBoxPresenter presenter, void* context) {
    MessageBoxState& s = MessageBoxStateRef();
    s.presenter = presenter;
    s.context = context;
}
