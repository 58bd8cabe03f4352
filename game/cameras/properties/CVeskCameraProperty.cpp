/*
 * Gives camera properties their empty default hooks and their settings life cycle. Initialize
 * deletes any earlier record, asks the kind for a new one through CreateSettings, and has it read
 * its section only when both the record and a file exist. The property owns the record and deletes
 * it on release and in its destructor.
 */
#include "game/cameras/properties/CVeskCameraProperty.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"

CVeskCameraPropertySettings::~CVeskCameraPropertySettings() = default;

CVeskCameraProperty::CVeskCameraProperty(const VeskString& kName) : m_kName(kName) {}

CVeskCameraProperty::~CVeskCameraProperty() { ReleaseSettings(); }

CVeskCameraPropertySettings* CVeskCameraProperty::CreateSettings() { return nullptr; }

void CVeskCameraProperty::ReleaseSettings() {
    delete m_pkSettings;
    m_pkSettings = nullptr;
}

void CVeskCameraProperty::Reset() {}
void CVeskCameraProperty::OnActivate(const CVeskGameFrameInfo&, CVeskSgCamera*) {}
void CVeskCameraProperty::OnDeactivate(const CVeskGameFrameInfo&, CVeskSgCamera*) {}
void CVeskCameraProperty::OnUpdate(const CVeskGameFrameInfo&, CVeskSgCamera*) {}
void CVeskCameraProperty::OnRender(const CVeskGameFrameInfo&, int, CVeskSgCamera*) {}

void CVeskCameraProperty::Initialize(CVeskIniFile* pkSettings) {
    ReleaseSettings();
    m_pkSettings = CreateSettings();
    if (!m_pkSettings || !pkSettings) return;
    // Example: a Follow property named Chase reads the section "Follow_Chase", got or added by
    // that name.
    const VeskString kSection = GetTypeName() + "_" + m_kName;
    m_pkSettings->Read(pkSettings->GetOrAddSection(kSection.GetText()));
}
