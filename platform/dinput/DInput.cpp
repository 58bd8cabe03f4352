/*
 * Implements DirectInput over a DInputSource. DirectInputCreateA starts the source that
 * DInputGetSource picks: the installed one, or else the SDL one held in DInputState. It then wraps
 * that source in a DInputObject. The object enumerates devices from the source's per-type counts,
 * with the type in each instance GUID's Data1 and the index in Data2. CreateDevice decodes those
 * fields, opens a source handle and wraps it in a DInputDevice. A device needs a data format
 * before Acquire and must be acquired before GetDeviceState; losing focus in foreground mode or
 * unplugging drops acquisition. Each device holds a reference on its object, and the object stops
 * the source at its last release.
 */
#include "platform/dinput/DInput.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/dinput/DInputSource.h"
#include "platform/dinput/DInputState.h"

// GetDeviceState requires the caller's size to equal dwDataSize: 256 bytes for the keyboard, 16
// for the mouse state and 80 for the joystick state.
const DIDATAFORMAT c_dfDIKeyboard{sizeof(DIDATAFORMAT), DIDEVTYPE_KEYBOARD, 256};
const DIDATAFORMAT c_dfDIMouse{sizeof(DIDATAFORMAT), DIDEVTYPE_MOUSE, sizeof(DIMOUSESTATE)};
const DIDATAFORMAT c_dfDIJoystick{sizeof(DIDATAFORMAT), DIDEVTYPE_JOYSTICK, sizeof(DIJOYSTATE)};

namespace {

// DIJOYSTATE's six named axes plus its two sliders; CreateDevice also clamps reported axes to this
// count.
constexpr int kJoystickAxes = 8;

// Per-axis property values; deadZone and saturation run 0..10000, where ScaleAxis treats 10000 as
// the whole half-range from centre to end.
struct AxisSettings {
    LONG min = DIJOY_DEFAULT_MIN;
    LONG max = DIJOY_DEFAULT_MAX;
    DWORD deadZone = 0;
    DWORD saturation = 10000;
};

// One opened source device behind the DirectInput device interface, holding its cooperation,
// acquisition, axis mode, per-axis settings and mouse totals.
class DInputDevice final : public IDirectInputDevice2A {
public:
    // The device holds its DirectInput object, which therefore outlives every device made by it.
    DInputDevice(IDirectInputA* owner, DInputSource* source, DWORD devType, void* handle, const DInputSourceCaps& caps)
        : m_pOwner(owner), m_pSource(source), m_uiDevType(devType), m_pHandle(handle), m_kCaps(caps) {
        // Balanced by the Release in the destructor.
        m_pOwner->AddRef();
    }

    DWORD AddRef() override { return ++m_uiRefs; }
    // The count starts at 1 for the creator, so the first Release with no AddRef frees the device,
    // closing its handle and releasing the owner.
    DWORD Release() override {
        const DWORD refs = --m_uiRefs;
        if (refs == 0) delete this;
        return refs;
    }

    HRESULT GetCapabilities(DIDEVCAPS* caps) override {
        if (!caps || caps->dwSize != sizeof(DIDEVCAPS)) return DIERR_INVALIDPARAM;
        *caps = DIDEVCAPS{};
        caps->dwFlags = 1;  // attached
        caps->dwDevType = m_uiDevType;
        caps->dwAxes = static_cast<DWORD>(m_kCaps.axes);
        caps->dwButtons = static_cast<DWORD>(m_kCaps.buttons);
        caps->dwPOVs = static_cast<DWORD>(m_kCaps.povs);
        return DI_OK;
    }

    HRESULT SetDataFormat(const DIDATAFORMAT* format) override {
        // The format fixes the size GetDeviceState accepts, so it cannot change while the device
        // is acquired.
        if (m_bAcquired) return DIERR_ACQUIRED;
        if (!format || format->dwDevType != m_uiDevType) return DIERR_INVALIDPARAM;
        m_pFormat = format;
        return DI_OK;
    }

    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override {
        const bool exclusive = (flags & DISCL_EXCLUSIVE) != 0, shared = (flags & DISCL_NONEXCLUSIVE) != 0;
        const bool foreground = (flags & DISCL_FOREGROUND) != 0, background = (flags & DISCL_BACKGROUND) != 0;
        // Exactly one of each flag pair must be set: flags 0, or
        // DISCL_EXCLUSIVE|DISCL_NONEXCLUSIVE, fail. Validation comes before the acquired check.
        if (exclusive == shared || foreground == background) return DIERR_INVALIDPARAM;
        if (m_bAcquired) return DIERR_ACQUIRED;
        m_pWindow = window;
        m_uiCooperation = flags;
        return DI_OK;
    }

    HRESULT Acquire() override {
        if (!m_pFormat) return DIERR_INVALIDPARAM;
        // Unplugging is checked before the already-acquired case, so an unplugged device loses
        // acquisition even when it held it.
        if (!m_pSource->IsAttached(m_pHandle)) {
            m_bAcquired = false;
            return DIERR_UNPLUGGED;
        }
        if (m_bAcquired) return DI_NOEFFECT;
        if (IsForeground() && !m_pSource->HasFocus(m_pWindow)) return DIERR_OTHERAPPHASPRIO;
        // Motion made while the device was not held belongs to nobody.
        if (m_uiDevType == DIDEVTYPE_MOUSE) {
            DInputMouseSample discarded;
            // The running totals in m_aiTotal are not reset here, so absolute mouse positions
            // continue from earlier acquisitions.
            m_pSource->TakeMouse(m_pHandle, &discarded);
        }
        m_bAcquired = true;
        return DI_OK;
    }

    HRESULT Unacquire() override {
        if (!m_bAcquired) return DI_NOEFFECT;
        m_bAcquired = false;
        return DI_OK;
    }

    HRESULT GetDeviceState(DWORD size, void* data) override {
        if (!m_pFormat || !data || size != m_pFormat->dwDataSize) return DIERR_INVALIDPARAM;
        if (!m_bAcquired) return DIERR_NOTACQUIRED;
        // Either loss clears acquisition, so the caller must Acquire again before reading.
        if ((IsForeground() && !m_pSource->HasFocus(m_pWindow)) || !m_pSource->IsAttached(m_pHandle)) {
            m_bAcquired = false;
            return DIERR_INPUTLOST;
        }
        if (m_uiDevType == DIDEVTYPE_KEYBOARD) {
            uint8_t keys[256] = {};
            m_pSource->ReadKeyboard(m_pHandle, keys);
            std::memcpy(data, keys, sizeof(keys));
        } else if (m_uiDevType == DIDEVTYPE_MOUSE) {
            ReadMouse(static_cast<DIMOUSESTATE*>(data));
        } else {
            ReadJoystick(static_cast<DIJOYSTATE*>(data));
        }
        return DI_OK;
    }

    HRESULT Poll() override {
        if (!m_bAcquired) return DIERR_NOTACQUIRED;
        if (!m_pSource->IsAttached(m_pHandle)) {
            m_bAcquired = false;
            return DIERR_INPUTLOST;
        }
        // Joysticks answer DI_OK, keyboards and mice DI_NOEFFECT; neither path reads the device.
        return m_uiDevType == DIDEVTYPE_JOYSTICK ? DI_OK : DI_NOEFFECT;
    }

    HRESULT GetProperty(DIPROPID property, DIPROPHEADER* header) override {
        if (!header || header->dwHeaderSize != sizeof(DIPROPHEADER)) return DIERR_INVALIDPARAM;
        // The source may veto a property per device, separately for reading and writing.
        if (!m_pSource->AllowsProperty(m_pHandle, property, false)) return DIERR_UNSUPPORTED;
        // Axis mode is device-wide: it needs DIPH_DEVICE and a DIPROPDWORD-sized header.
        if (property == DIPROP_AXISMODE) {
            if (header->dwSize != sizeof(DIPROPDWORD) || header->dwHow != DIPH_DEVICE) return DIERR_INVALIDPARAM;
            reinterpret_cast<DIPROPDWORD*>(header)->dwData = m_bAbsolute ? DIPROPAXISMODE_ABS : DIPROPAXISMODE_REL;
            return DI_OK;
        }
        AxisSettings* axis = AxisOf(*header);
        // Other properties need one joystick axis named by offset; a bad offset gives
        // DIERR_OBJECTNOTFOUND, and any other addressing gives DIERR_INVALIDPARAM.
        if (!axis) return header->dwHow == DIPH_BYOFFSET ? DIERR_OBJECTNOTFOUND : DIERR_INVALIDPARAM;
        // A header whose size does not match its property falls through to DIERR_UNSUPPORTED.
        if (property == DIPROP_RANGE && header->dwSize == sizeof(DIPROPRANGE)) {
            reinterpret_cast<DIPROPRANGE*>(header)->lMin = axis->min;
            reinterpret_cast<DIPROPRANGE*>(header)->lMax = axis->max;
            return DI_OK;
        }
        if ((property == DIPROP_DEADZONE || property == DIPROP_SATURATION) && header->dwSize == sizeof(DIPROPDWORD)) {
            reinterpret_cast<DIPROPDWORD*>(header)->dwData = property == DIPROP_DEADZONE ? axis->deadZone : axis->saturation;
            return DI_OK;
        }
        return DIERR_UNSUPPORTED;
    }

    HRESULT SetProperty(DIPROPID property, const DIPROPHEADER* header) override {
        if (!header || header->dwHeaderSize != sizeof(DIPROPHEADER)) return DIERR_INVALIDPARAM;
        if (!m_pSource->AllowsProperty(m_pHandle, property, true)) return DIERR_UNSUPPORTED;
        if (property == DIPROP_AXISMODE) {
            if (header->dwSize != sizeof(DIPROPDWORD) || header->dwHow != DIPH_DEVICE) return DIERR_INVALIDPARAM;
            if (m_bAcquired) return DIERR_ACQUIRED;
            m_bAbsolute = reinterpret_cast<const DIPROPDWORD*>(header)->dwData == DIPROPAXISMODE_ABS;
            return DI_OK;
        }
        // DIPH_DEVICE with dwObj 0 addresses the whole device: ForAxes with a null axis applies
        // the value to all eight settings.
        const bool whole = header->dwHow == DIPH_DEVICE && header->dwObj == 0;
        AxisSettings* axis = whole ? nullptr : AxisOf(*header);
        if (!whole && !axis) return header->dwHow == DIPH_BYOFFSET ? DIERR_OBJECTNOTFOUND : DIERR_INVALIDPARAM;
        // Checked after the axis lookup, so a mouse addressed by offset gets DIERR_OBJECTNOTFOUND
        // (AxisOf refuses non-joysticks) while a whole-device request gets this code.
        if (m_uiDevType != DIDEVTYPE_JOYSTICK) return DIERR_UNSUPPORTED;
        if (property == DIPROP_RANGE && header->dwSize == sizeof(DIPROPRANGE)) {
            const DIPROPRANGE& range = *reinterpret_cast<const DIPROPRANGE*>(header);
            // An empty or inverted range such as 100..100 is refused.
            if (range.lMin >= range.lMax) return DIERR_INVALIDPARAM;
            ForAxes(axis, [&](AxisSettings& a) {
                a.min = range.lMin;
                a.max = range.lMax;
            });
            return DI_OK;
        }
        if ((property == DIPROP_DEADZONE || property == DIPROP_SATURATION) && header->dwSize == sizeof(DIPROPDWORD)) {
            const DWORD value = reinterpret_cast<const DIPROPDWORD*>(header)->dwData;
            // Dead zone and saturation cannot exceed 10000, the full half-range.
            if (value > 10000) return DIERR_INVALIDPARAM;
            ForAxes(axis, [&](AxisSettings& a) { (property == DIPROP_DEADZONE ? a.deadZone : a.saturation) = value; });
            return DI_OK;
        }
        return DIERR_UNSUPPORTED;
    }

private:
    // Private, so only Release destroys a device.
    ~DInputDevice() override {
        m_pSource->Close(m_pHandle);
        m_pOwner->Release();
    }

    bool IsForeground() const { return (m_uiCooperation & DISCL_FOREGROUND) != 0; }

    // The axis a property header names (joysticks: by offset into DIJOYSTATE), or null.
    AxisSettings* AxisOf(const DIPROPHEADER& header) {
        if (m_uiDevType != DIDEVTYPE_JOYSTICK || header.dwHow != DIPH_BYOFFSET) return nullptr;
        // Offsets step by 4 bytes per LONG: DIJOFS_X 0 is axis 0, DIJOFS_Y 4 is axis 1, and offset
        // 28 is the second slider, axis 7.
        if (header.dwObj % 4 != 0) return nullptr;
        const int axis = static_cast<int>(header.dwObj / 4);
        // The axis must lie below the device's axis count: on a two-axis joystick DIJOFS_Z (8)
        // gives axis 2 and so null.
        return axis < std::min(m_kCaps.axes, kJoystickAxes) ? &m_akAxes[axis] : nullptr;
    }

    template <class F>
    void ForAxes(AxisSettings* axis, F&& apply) {
        if (axis) {
            apply(*axis);
            return;
        }
        for (AxisSettings& a : m_akAxes) apply(a);
    }

    // The source hands over and clears its accumulated motion, and the totals grow on every read
    // whatever the mode. With dx 5 then 3, relative mode reports 5 and 3, absolute mode 5 and 8.
    void ReadMouse(DIMOUSESTATE* state) {
        DInputMouseSample sample;
        m_pSource->TakeMouse(m_pHandle, &sample);
        m_aiTotal[0] += sample.dx;
        m_aiTotal[1] += sample.dy;
        m_aiTotal[2] += sample.dz;
        *state = DIMOUSESTATE{};
        state->lX = m_bAbsolute ? m_aiTotal[0] : sample.dx;
        state->lY = m_bAbsolute ? m_aiTotal[1] : sample.dy;
        state->lZ = m_bAbsolute ? m_aiTotal[2] : sample.dz;
        for (int i = 0; i < 4; ++i) state->rgbButtons[i] = sample.buttons[i] ? 0x80 : 0;
    }

    // A raw axis through the dead zone and saturation into the axis range, as DirectInput
    // reports it: inside the dead zone the centre, beyond the saturation the end.
    static LONG ScaleAxis(int32_t raw, const AxisSettings& axis) {
        // Clamps to the 16-bit range, then maps linearly onto -1..1: -32768 gives -1, 32767 gives
        // 1, 0 gives about 0.0000153.
        const double clamped = std::clamp(static_cast<double>(raw), -32768.0, 32767.0);
        double n = (clamped + 32768.0) / 65535.0 * 2.0 - 1.0;
        const double deadZone = axis.deadZone / 10000.0, saturation = axis.saturation / 10000.0;
        const double magnitude = std::fabs(n);
        // With deadZone 1000 (0.1), n = 0.05 becomes the centre.
        if (magnitude <= deadZone) {
            n = 0.0;
        } else if (saturation > deadZone) {
            n = std::copysign(std::min(1.0, (magnitude - deadZone) / (saturation - deadZone)), n);
        }
        // Maps -1..1 onto min..max; with the default 0..65535, n 0 gives 32767.5, which lround
        // makes 32768, and n -1 gives 0.
        const double value = axis.min + (n + 1.0) * 0.5 * (static_cast<double>(axis.max) - axis.min);
        return static_cast<LONG>(std::lround(value));
    }

    void ReadJoystick(DIJOYSTATE* state) {
        DInputJoystickSample sample;
        m_pSource->ReadJoystick(m_pHandle, &sample);
        *state = DIJOYSTATE{};
        // Source axis i fills the i-th field in this DIJOYSTATE order.
        LONG* axes[kJoystickAxes] = {&state->lX,  &state->lY,  &state->lZ,           &state->lRx,
                                     &state->lRy, &state->lRz, &state->rglSlider[0], &state->rglSlider[1]};
        // Axes past the device's count stay 0 from the cleared state.
        for (int i = 0; i < std::min(m_kCaps.axes, kJoystickAxes); ++i) *axes[i] = ScaleAxis(sample.axes[i], m_akAxes[i]);
        for (int i = 0; i < 4; ++i)
            state->rgdwPOV[i] = i < m_kCaps.povs && sample.povs[i] >= 0 ? static_cast<DWORD>(sample.povs[i]) : 0xFFFFFFFFu;
        for (int i = 0; i < std::min(m_kCaps.buttons, 32); ++i) state->rgbButtons[i] = sample.buttons[i] ? 0x80 : 0;
    }

    DWORD m_uiRefs = 1;
    IDirectInputA* m_pOwner;
    DInputSource* m_pSource;
    DWORD m_uiDevType;
    void* m_pHandle;
    DInputSourceCaps m_kCaps;
    const DIDATAFORMAT* m_pFormat = nullptr;
    HWND m_pWindow = nullptr;
    // Non-exclusive background by default, so focus is not checked until SetCooperativeLevel asks
    // for foreground.
    DWORD m_uiCooperation = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND;
    bool m_bAcquired = false;
    bool m_bAbsolute = false;
    // Running x, y and wheel sums that absolute mode reports.
    LONG m_aiTotal[3] = {};
    AxisSettings m_akAxes[kJoystickAxes];
};

// The DirectInput object over one source; it enumerates and creates devices and stops the source
// when freed.
class DInputObject final : public IDirectInputA {
public:
    explicit DInputObject(DInputSource* source) : m_pSource(source) {}

    DWORD AddRef() override { return ++m_uiRefs; }
    DWORD Release() override {
        const DWORD refs = --m_uiRefs;
        // Devices hold references on this object, so the source stops only after every device is
        // released, pairing the Start in DirectInputCreateA.
        if (refs == 0) {
            m_pSource->Stop();
            delete this;
        }
        return refs;
    }

    HRESULT EnumDevices(DWORD devType, LPDIENUMDEVICESCALLBACKA callback, void* context, DWORD) override {
        if (!callback) return DIERR_INVALIDPARAM;
        // Order is mouse, keyboard, joystick; devType 0 enumerates all three, and the flags
        // argument is ignored.
        for (DWORD type : {DIDEVTYPE_MOUSE, DIDEVTYPE_KEYBOARD, DIDEVTYPE_JOYSTICK}) {
            if (devType != 0 && devType != type) continue;
            const int count = m_pSource->GetDeviceCount(type);
            for (int index = 0; index < count; ++index) {
                DIDEVICEINSTANCEA instance;
                // CreateDevice reads the type back from Data1 and the index from Data2.
                instance.guidInstance.Data1 = type;
                instance.guidInstance.Data2 = static_cast<uint16_t>(index);
                instance.guidProduct.Data1 = type;
                instance.dwDevType = type;
                // Index 1 of the joystick type gives "Joystick 2"; the product name repeats the
                // instance name.
                std::snprintf(instance.tszInstanceName, sizeof(instance.tszInstanceName), "%s %d",
                              type == DIDEVTYPE_KEYBOARD ? "Keyboard" : type == DIDEVTYPE_MOUSE ? "Mouse" : "Joystick",
                              index + 1);
                std::snprintf(instance.tszProductName, sizeof(instance.tszProductName), "%s", instance.tszInstanceName);
                // A callback returning DIENUM_STOP ends enumeration, still with DI_OK.
                if (callback(&instance, context) == DIENUM_STOP) return DI_OK;
            }
        }
        return DI_OK;
    }

    HRESULT CreateDevice(const GUID& instance, IDirectInputDevice2A** device, void*) override {
        if (!device) return DIERR_INVALIDPARAM;
        *device = nullptr;
        const DWORD type = instance.Data1;
        if (type != DIDEVTYPE_KEYBOARD && type != DIDEVTYPE_MOUSE && type != DIDEVTYPE_JOYSTICK)
            return DIERR_DEVICENOTREG;
        DInputSourceCaps caps;
        void* handle = m_pSource->Open(type, instance.Data2, &caps);
        // The sources used here return null for an index outside their device count.
        if (!handle) return DIERR_DEVICENOTREG;
        // Keeps the counts within DInputDevice's arrays and the state records: a report of 40
        // buttons becomes 32, and a negative count becomes 0.
        caps.axes = std::clamp(caps.axes, 0, kJoystickAxes);
        caps.buttons = std::clamp(caps.buttons, 0, 32);
        caps.povs = std::clamp(caps.povs, 0, 4);
        *device = new DInputDevice(this, m_pSource, type, handle, caps);
        return DI_OK;
    }

private:
    ~DInputObject() override = default;

    DWORD m_uiRefs = 1;
    DInputSource* m_pSource;
};

}  // namespace

// Passing null returns DInputGetSource to the SDL source.
void DInputSetSource(DInputSource* source) { DInputState::Get().m_pkInstalledSource = source; }

DInputSource* DInputGetSource() {
    DInputState& s = DInputState::Get();
    return s.m_pkInstalledSource ? s.m_pkInstalledSource : &s.m_kSdlSource;
}

HRESULT DirectInputCreateA(void*, DWORD version, IDirectInputA** directInput, void*) {
    if (!directInput) return DIERR_INVALIDPARAM;
    *directInput = nullptr;
    // Versions at or below 0x0700 are accepted.
    if (version > DIRECTINPUT_VERSION) return DIERR_OLDDIRECTINPUTVERSION;
    DInputSource* source = DInputGetSource();
    // A failed Start creates no object, so no Stop will follow it.
    if (!source->Start()) return DIERR_NOTINITIALIZED;
    *directInput = new DInputObject(source);
    return DI_OK;
}
