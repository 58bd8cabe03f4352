/*
 * Clears the path cache, removes any clock source, debug sink and message-box presenter a test
 * installed, and resets the dialog state.
 */
#include "platform/win32/Win32ResetForTests.h"

#include "platform/win32/Win32Debug.h"
#include "platform/win32/Win32Dialog.h"
#include "platform/win32/Win32MessageBox.h"
#include "platform/win32/Win32Path.h"
#include "platform/win32/Win32Time.h"

void Win32ResetForTests() {
    Win32PathResetCache();
    Win32SetClockSource(nullptr);
    Win32SetDebugOutputSink(nullptr, nullptr);
    Win32SetMessageBoxPresenter(nullptr, nullptr);
    Win32DialogResetForTests();
}
