#pragma once
// Everything the window layer keeps for the whole run: classes, windows, the message queue, the
// cursor counter and the installed display. Shared by the window, message, cursor and status-bar
// files; nothing outside platform/win32 includes it.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/Win32Display.h"
#include "platform/win32/Win32Message.h"
#include "platform/win32/Win32Window.h"

struct Win32ClassRecord {
    WNDCLASSA info;
    // Owned copies of the names that info points at (a menu name may be an integer resource).
    std::string name;
    std::string menuName;
};

struct Win32WindowRecord {
    std::string className;
    WNDPROC proc = nullptr;
    HBRUSH background = nullptr;
    std::string title;
    uint32_t style = 0;
    uint32_t exStyle = 0;
    HWND parent = nullptr;
    HMENU menu = nullptr;
    HINSTANCE instance = nullptr;
    // Top-level windows: screen position; children: position in the parent's client area.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool visible = false;
    bool owedPaint = false;
    bool owedErase = false;
    bool destroying = false;
    uint32_t nativeId = 0;
    intptr_t userData = 0;
    // Status bars only: the parts' right edges and their texts.
    std::vector<int> statusParts;
    std::vector<std::string> statusTexts;
};

struct Win32WindowState {
    // Keyed by the lower-case class name.
    std::map<std::string, Win32ClassRecord> classes;
    // Keyed by handle value, so that iteration follows creation order.
    std::map<uintptr_t, std::unique_ptr<Win32WindowRecord>> windows;
    uintptr_t nextHandle = 0x10;
    std::deque<MSG> posted;
    bool quitPosted = false;
    int quitCode = 0;
    int cursorCount = 0;
    Win32Display* display = nullptr;

    static Win32WindowState& Get();
    // The window's record, or null when no such window exists.
    static Win32WindowRecord* Find(HWND window);
    static Win32Display& Display();
};
