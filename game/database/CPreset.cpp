/*
 * Loads a preset's input and output bindings from the preset's section of a common INI file. Keys
 * the section lacks are appended with the preset's current values as defaults. The device kind
 * picks the key-name list, and each action's comma-separated value becomes the key codes of one
 * binding. CPreset owns the bindings as raw pointers and frees them in ClearBindings. FindBinding
 * then searches the input bindings that LoadBindings built.
 */
#include "game/database/CPreset.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskLog.h"
#include "game/gamedata/AppDataType.h"
#include "shell/CVeskSgApplication.h"

namespace {

// Where a name came from, for the log.
struct BindingSource {
    // References into the caller's strings, so a BindingSource must not outlive them.
    const VeskString& kFile;
    const VeskString& kSection;
};

// The items of a comma-separated value, blanks around each dropped.
void SplitItems(CVeskArray<VeskString>& kItems, const VeskString& kValue) {
    int iStart = 0;
    const int iLength = kValue.GetLength();
    // Using <= yields a final item even after a trailing comma or on empty text. "A, B," gives
    // "A", "B" and "" in turn, and "" gives one empty item.
    while (iStart <= iLength) {
        int iEnd = kValue.Find(",", iStart);
        if (iEnd < 0) iEnd = iLength;
        VeskString kItem = kValue.Mid(iStart, iEnd - iStart);
        kItem.TrimLeft();
        kItem.TrimRight();
        kItems.Add(kItem);
        iStart = iEnd + 1;
    }
}

// Adds the key of the name to the list; a name the table lacks is logged and left out.
void AddKey(CPresetBinding& kBinding, const CVeskIntPairList& kKeyNames, const VeskString& kName,
            const BindingSource& kSource) {
    const int iIndex = kKeyNames.IndexOf(kName.GetText());
    if (iIndex < 0) {
        VeskErrorLog(VeskString::Format("Preset '%s', section %s, key %s: no key '%s' in %s; skipped",
                                        kSource.kFile.GetText(), kSource.kSection.GetText(),
                                        kBinding.m_kActionName.GetText(), kName.GetText(),
                                        kKeyNames.GetName().GetText()).GetText());
        return;
    }
    // Stores the key's value, not its name.
    kBinding.m_kKeys.Add(kKeyNames.GetAt(iIndex)->GetValue());
}

CPresetBinding* NewBinding(const CVeskIntPair& kAction, int32_t iBindingType) {
    // The caller takes ownership; the pointer is later freed by ClearBindings.
    CPresetBinding* pkBinding = new CPresetBinding;
    pkBinding->m_iAction = kAction.GetValue();
    pkBinding->m_kActionName = kAction.GetName();
    pkBinding->m_iBindingType = iBindingType;
    return pkBinding;
}

}  // namespace

CPresetBinding& CPresetBinding::operator=(const CPresetBinding& kOther) {
    // Required because m_kKeys is cleared before the copy, so assigning a binding to itself would
    // otherwise empty its keys.
    if (this == &kOther) return *this;
    m_iAction = kOther.m_iAction;
    m_kActionName = kOther.m_kActionName;
    m_kKeys.Clear(false);
    for (int i = 0; i < kOther.m_kKeys.GetCount(); ++i) m_kKeys.Add(kOther.m_kKeys[i]);
    m_iBindingType = kOther.m_iBindingType;
    m_iValue = kOther.m_iValue;
    m_fFactor = kOther.m_fFactor;
    return *this;
}

CPreset::CPreset() = default;

CPreset::~CPreset() { ClearBindings(); }

void CPreset::ClearBindings() {
    // Each binding was allocated by NewBinding, so each must be deleted before its array is
    // cleared.
    for (int i = 0; i < m_kInputBindings.GetCount(); ++i) delete m_kInputBindings[i];
    m_kInputBindings.Clear(true);
    for (int i = 0; i < m_kOutputBindings.GetCount(); ++i) delete m_kOutputBindings[i];
    m_kOutputBindings.Clear(true);
}

CVeskRCPtr<CVeskIntPairList> CPreset::CreateKeyNameList(int32_t iDeviceKind) {
    switch (iDeviceKind) {
        case DEVICE_KEYBOARD: return CTKeyboardIDPairList();
        case DEVICE_MOUSE: return CTMouseIDPairList();
        case DEVICE_JOYSTICK: return CTJoystickIDPairList();
        // An unknown kind gives null, and bindings are then made without keys.
        default: return nullptr;
    }
}

// Returns the first input binding for the action, or null; output bindings are not searched.
const CPresetBinding* CPreset::FindBinding(int32_t iAction) const {
    for (int i = 0; i < m_kInputBindings.GetCount(); ++i) {
        if (m_kInputBindings[i]->m_iAction == iAction) return m_kInputBindings[i];
    }
    return nullptr;
}

void CPreset::LoadBindings() {
    // Clearing first makes a second load replace the bindings instead of appending to them.
    ClearBindings();

    const CVeskRCPtr<CVeskIntPairList> spDevices = CTDeviceIDPairList();
    const CVeskRCPtr<CVeskIntPairList> spInputActions = AppDataType::CInputActionPairList();
    const CVeskRCPtr<CVeskIntPairList> spOutputActions = AppDataType::COutputActionPairList();
    const CVeskRCPtr<CVeskIntPairList> spBindingTypes = AppDataType::CBindingTypePairList();

    const VeskString kPath = CVeskSgApplication::DataPath("Common", GetPresetIniFileName()->GetValue().GetText());
    // Not held: the cache keeps the file, with the defaults added here, for later readers.
    CVeskIniFile* pkFile = CVeskIniFileSystem::GetDefault()->GetFile(kPath);
    if (!pkFile) {
        VeskErrorLog(VeskString::Format("Preset '%s': the file cannot be had; no bindings", kPath.GetText()).GetText());
        return;
    }
    const VeskString& kSectionName = GetPresetName()->GetValue();
    // A preset absent from the file gets its section created, so every key below is appended with
    // its default.
    CVeskIniSection* pkSection = pkFile->GetOrAddSection(kSectionName.GetText());
    const BindingSource kSource{kPath, kSectionName};

    const int iCurrentDevice = spDevices->FindValue(m_iDeviceKind);
    // The DeviceId default is the current device's name, or empty when the current kind is not in
    // the device list.
    const VeskString kDeviceDefault = iCurrentDevice >= 0 ? spDevices->GetAt(iCurrentDevice)->GetName() : VeskString("");
    const VeskString kDeviceName = pkSection->GetStringOrAdd("DeviceId", kDeviceDefault);
    const int iDevice = spDevices->IndexOf(kDeviceName.GetText());
    if (iDevice >= 0) {
        m_iDeviceKind = spDevices->GetAt(iDevice)->GetValue();
    } else {
        // An unknown device name keeps the current kind, and that kind's key names are then used.
        VeskErrorLog(VeskString::Format("Preset '%s', section %s, key DeviceId: no device '%s'; device %d kept",
                                        kPath.GetText(), kSectionName.GetText(), kDeviceName.GetText(),
                                        m_iDeviceKind).GetText());
    }

    const CVeskRCPtr<CVeskIntPairList> spKeyNames = CreateKeyNameList(m_iDeviceKind);

    // The current member values serve as defaults for missing keys; "? 1 : 0" stores each flag as
    // exactly 0 or 1.
    m_ucAnalogSteering = pkSection->GetBoolOrAdd("AnalogSteering", m_ucAnalogSteering != 0) ? 1 : 0;
    m_ucAnalogThrottle = pkSection->GetBoolOrAdd("AnalogThrottle", m_ucAnalogThrottle != 0) ? 1 : 0;
    m_ucIsAnalogBrake = pkSection->GetBoolOrAdd("IsAnalogBrake", m_ucIsAnalogBrake != 0) ? 1 : 0;
    m_fAnalogSensitivity = pkSection->GetFloatOrAdd("AnalogSensitivity", m_fAnalogSensitivity);
    m_fPressureSensitiveFactor = pkSection->GetFloatOrAdd("PressureSensitiveFactor", m_fPressureSensitiveFactor);

    const bool bAnalog = m_ucAnalogSteering || m_ucAnalogThrottle || m_ucIsAnalogBrake;
    // Every binding of this load gets the same type: "Analog" when any of the three flags is set,
    // else "Digital".
    const int32_t iBindingType = spBindingTypes->FindValueByName(bAnalog ? "Analog" : "Digital");

    for (int i = 0; i < spInputActions->GetCount(); ++i) {
        const CVeskIntPair& kAction = *spInputActions->GetAt(i);
        // Every input action gets a binding, even one with no keys, so FindBinding finds each
        // input action.
        const VeskString kValue = pkSection->GetStringOrAdd(kAction.GetName().GetText(), "");
        CPresetBinding* pkBinding = NewBinding(kAction, iBindingType);
        if (spKeyNames != nullptr) {
            CVeskArray<VeskString> kItems;
            SplitItems(kItems, kValue);
            for (int j = 0; j < kItems.GetCount(); ++j) {
                // Empty items, such as the one after a trailing comma, are skipped without a log
                // line.
                if (!kItems[j].IsEmpty()) AddKey(*pkBinding, *spKeyNames, kItems[j], kSource);
            }
        }
        m_kInputBindings.Add(pkBinding);
    }

    for (int i = 0; i < spOutputActions->GetCount(); ++i) {
        const CVeskIntPair& kAction = *spOutputActions->GetAt(i);
        const VeskString kValue = pkSection->GetStringOrAdd(kAction.GetName().GetText(), "");
        CVeskArray<VeskString> kItems;
        SplitItems(kItems, kValue);
        // kItems[0] always exists because SplitItems yields at least one item. An output action
        // gets a binding only when its first item is not empty.
        if (kItems[0].IsEmpty()) continue;
        CPresetBinding* pkBinding = NewBinding(kAction, iBindingType);
        // Only the first item is used; later items are ignored.
        if (spKeyNames != nullptr) AddKey(*pkBinding, *spKeyNames, kItems[0], kSource);
        m_kOutputBindings.Add(pkBinding);
    }
}
