#pragma once
// The handful of Win32 value types the layers above pass around.
#include <cstdint>

using HWND = void*;

struct RECT {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

struct POINT {
    int32_t x = 0;
    int32_t y = 0;
};
