#pragma once
// The DirectInput layer's hardware over SDL2: one keyboard and one mouse while SDL's video part
// runs (SDL merges every keyboard and every mouse into one), and each joystick SDL reports, game
// controllers included. Mouse motion and wheel, and the keys pressed between two reads, are gathered
// by an event watch, so that the window layer keeps receiving every event.
#include "platform/dinput/DInputSource.h"

class DInputSdlSource final : public DInputSource {
public:
    DInputSdlSource() = default;
    DInputSdlSource(const DInputSdlSource&) = delete;
    DInputSdlSource& operator=(const DInputSdlSource&) = delete;

    bool Start() override;
    void Stop() override;
    int GetDeviceCount(DWORD devType) override;
    void* Open(DWORD devType, int index, DInputSourceCaps* caps) override;
    void Close(void* device) override;
    bool HasFocus(HWND window) override;
    void ReadKeyboard(void* device, uint8_t keys[256]) override;
    void TakeMouse(void* device, DInputMouseSample* sample) override;
    void ReadJoystick(void* device, DInputJoystickSample* sample) override;
    bool AllowsProperty(void*, DIPROPID, bool) override { return true; }
    // A joystick is attached until SDL reports it removed; the keyboard and the mouse always are.
    bool IsAttached(void* device) override;

    // The motion and wheel the event watch has summed since the last take.
    void AddMotion(int dx, int dy, int dz);
    // A key went down (SDL scan code): the next keyboard read reports it down even when it is
    // up again by then, so that a tap shorter than a frame is not lost.
    void AddKeyPress(int sdlScanCode);
    // Stops however many starts are outstanding: objects left alive keep a source that reports no
    // devices until it is started again.
    void StopAll();

private:
    int m_iStarts = 0;
    bool m_bVideo = false;
    bool m_bJoysticks = false;
    int m_aiMotion[3] = {};
    // SDL's scan codes are below 512.
    static constexpr int kScanCodes = 512;
    bool m_abPressed[kScanCodes] = {};
};
