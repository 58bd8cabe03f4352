/*
 * Implements the source over SDL2. Start is counted: the first call initialises the video and
 * joystick subsystems and installs an event watch that accumulates relative motion, wheel notches
 * and fresh key presses. The last Stop removes them. Reads pump SDL's queue so the watch sees
 * pending events before the accumulators are taken and cleared. Keyboard and mouse handles are
 * addresses of file statics, and joystick handles are SDL_Joystick pointers.
 */
#include "platform/dinput/DInputSdlSource.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "platform/win32/Win32ScanCode.h"

static_assert(SDL_NUM_SCANCODES <= 512, "the pressed keys cover every SDL scan code");

namespace {

// The keyboard and the mouse are singletons without an SDL object; these stand for their handles.
int g_keyboardHandle = 0;
int g_mouseHandle = 0;

// Units of wheel motion per notch, as DIMOUSESTATE reports the wheel.
constexpr int kWheelNotch = 120;

int WatchEvents(void* context, SDL_Event* event) {
    auto* source = static_cast<DInputSdlSource*>(context);
    if (event->type == SDL_MOUSEMOTION) {
        source->AddMotion(event->motion.xrel, event->motion.yrel, 0);
    } else if (event->type == SDL_MOUSEWHEEL) {
        // Flipped wheels are negated so forward stays positive: y 1 flipped gives -120.
        const int notches = event->wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event->wheel.y : event->wheel.y;
        source->AddMotion(0, 0, notches * kWheelNotch);
    } else if (event->type == SDL_KEYDOWN && !event->key.repeat) {
        source->AddKeyPress(event->key.keysym.scancode);
    }
    return 1;
}

}  // namespace

bool DInputSdlSource::Start() {
    // Only the first Start initialises; later ones only count.
    if (m_iStarts++ > 0) return true;
    // A failed subsystem is remembered and Start still succeeds; that subsystem's device counts
    // are then 0.
    m_bVideo = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    m_bJoysticks = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    if (m_bVideo) SDL_AddEventWatch(&WatchEvents, this);
    std::memset(m_aiMotion, 0, sizeof(m_aiMotion));
    std::memset(m_abPressed, 0, sizeof(m_abPressed));
    return true;
}

void DInputSdlSource::Stop() {
    // An unbalanced Stop at zero is ignored.
    if (m_iStarts == 0 || --m_iStarts > 0) return;
    if (m_bVideo) {
        SDL_DelEventWatch(&WatchEvents, this);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    if (m_bJoysticks) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    m_bVideo = m_bJoysticks = false;
}

// Shuts down fully whatever the count.
void DInputSdlSource::StopAll() {
    if (m_iStarts == 0) return;
    m_iStarts = 1;
    Stop();
}

int DInputSdlSource::GetDeviceCount(DWORD devType) {
    // Exactly one keyboard and one mouse exist while video is up.
    if (devType == DIDEVTYPE_KEYBOARD || devType == DIDEVTYPE_MOUSE) return m_bVideo ? 1 : 0;
    if (devType == DIDEVTYPE_JOYSTICK && m_bJoysticks) {
        const int count = SDL_NumJoysticks();
        return count > 0 ? count : 0;
    }
    return 0;
}

void* DInputSdlSource::Open(DWORD devType, int index, DInputSourceCaps* caps) {
    *caps = DInputSourceCaps{};
    if (index < 0 || index >= GetDeviceCount(devType)) return nullptr;
    if (devType == DIDEVTYPE_KEYBOARD) {
        std::snprintf(caps->name, sizeof(caps->name), "Keyboard");
        caps->buttons = 128;
        return &g_keyboardHandle;
    }
    if (devType == DIDEVTYPE_MOUSE) {
        std::snprintf(caps->name, sizeof(caps->name), "Mouse");
        caps->axes = 3;
        caps->buttons = 4;
        return &g_mouseHandle;
    }
    // Each Open makes its own SDL handle, which Close releases.
    SDL_Joystick* joystick = SDL_JoystickOpen(index);
    if (!joystick) return nullptr;
    const char* name = SDL_JoystickName(joystick);
    std::snprintf(caps->name, sizeof(caps->name), "%s", name ? name : "Joystick");
    caps->axes = SDL_JoystickNumAxes(joystick);
    caps->buttons = SDL_JoystickNumButtons(joystick);
    caps->povs = SDL_JoystickNumHats(joystick);
    return joystick;
}

void DInputSdlSource::Close(void* device) {
    // The keyboard and mouse handles are not SDL objects.
    if (device && device != &g_keyboardHandle && device != &g_mouseHandle)
        SDL_JoystickClose(static_cast<SDL_Joystick*>(device));
}

bool DInputSdlSource::HasFocus(HWND) {
    // The program has one display window, so any window of ours holding the keyboard focus is the
    // main window holding it.
    if (!m_bVideo) return false;
    // Pumping first makes the focus current.
    SDL_PumpEvents();
    return SDL_GetKeyboardFocus() != nullptr;
}

void DInputSdlSource::ReadKeyboard(void*, uint8_t keys[256]) {
    std::memset(keys, 0, 256);
    if (!m_bVideo) return;
    SDL_PumpEvents();
    int count = 0;
    const Uint8* down = SDL_GetKeyboardState(&count);
    int sdl = 0, scanCode = 0;
    // Translates through the scan-code table; a key is down if SDL holds it now or it was pressed
    // since the last read.
    for (int i = 0; Win32ScanCodeEntry(i, &sdl, &scanCode); ++i)
        if ((sdl < count && down[sdl]) || (sdl >= 0 && sdl < kScanCodes && m_abPressed[sdl])) keys[scanCode] = 0x80;
    // Latched presses are cleared on every read.
    std::memset(m_abPressed, 0, sizeof(m_abPressed));
}

void DInputSdlSource::AddKeyPress(int sdlScanCode) {
    if (sdlScanCode >= 0 && sdlScanCode < kScanCodes) m_abPressed[sdlScanCode] = true;
}

void DInputSdlSource::AddMotion(int dx, int dy, int dz) {
    m_aiMotion[0] += dx;
    m_aiMotion[1] += dy;
    m_aiMotion[2] += dz;
}

void DInputSdlSource::TakeMouse(void*, DInputMouseSample* sample) {
    *sample = DInputMouseSample{};
    if (!m_bVideo) return;
    SDL_PumpEvents();
    sample->dx = m_aiMotion[0];
    sample->dy = m_aiMotion[1];
    sample->dz = m_aiMotion[2];
    // Motion is handed over once, then cleared.
    std::memset(m_aiMotion, 0, sizeof(m_aiMotion));
    const Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
    // Buttons 0 to 3 are left, right, middle and X1.
    sample->buttons[0] = (buttons & SDL_BUTTON(SDL_BUTTON_LEFT)) != 0;
    sample->buttons[1] = (buttons & SDL_BUTTON(SDL_BUTTON_RIGHT)) != 0;
    sample->buttons[2] = (buttons & SDL_BUTTON(SDL_BUTTON_MIDDLE)) != 0;
    sample->buttons[3] = (buttons & SDL_BUTTON(SDL_BUTTON_X1)) != 0;
}

bool DInputSdlSource::IsAttached(void* device) {
    if (device == &g_keyboardHandle || device == &g_mouseHandle) return true;
    // Pumping the queue handles an unplugged joystick's SDL_JOYDEVICEREMOVED, which marks the
    // joystick detached.
    SDL_PumpEvents();
    return SDL_JoystickGetAttached(static_cast<SDL_Joystick*>(device)) == SDL_TRUE;
}

void DInputSdlSource::ReadJoystick(void* device, DInputJoystickSample* sample) {
    *sample = DInputJoystickSample{};
    auto* joystick = static_cast<SDL_Joystick*>(device);
    // Refreshes the joystick states before they are read.
    SDL_JoystickUpdate();
    const int axes = SDL_JoystickNumAxes(joystick), buttons = SDL_JoystickNumButtons(joystick);
    const int hats = SDL_JoystickNumHats(joystick);
    for (int i = 0; i < axes && i < 8; ++i) sample->axes[i] = SDL_JoystickGetAxis(joystick, i);
    for (int i = 0; i < buttons && i < 32; ++i) sample->buttons[i] = SDL_JoystickGetButton(joystick, i) != 0;
    for (int i = 0; i < hats && i < 4; ++i) {
        switch (SDL_JoystickGetHat(joystick, i)) {
            case SDL_HAT_UP: sample->povs[i] = 0; break;
            case SDL_HAT_RIGHTUP: sample->povs[i] = 4500; break;
            case SDL_HAT_RIGHT: sample->povs[i] = 9000; break;
            case SDL_HAT_RIGHTDOWN: sample->povs[i] = 13500; break;
            case SDL_HAT_DOWN: sample->povs[i] = 18000; break;
            case SDL_HAT_LEFTDOWN: sample->povs[i] = 22500; break;
            case SDL_HAT_LEFT: sample->povs[i] = 27000; break;
            case SDL_HAT_LEFTUP: sample->povs[i] = 31500; break;
            // Centred and unknown hat values give -1, which DInputDevice reports as 0xFFFFFFFF.
            default: sample->povs[i] = -1; break;
        }
    }
}
