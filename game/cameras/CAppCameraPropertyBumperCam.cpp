/*
 * Hides the followed car each time this view is rendered and reads the camera's offset in the
 * car's frame from the settings INI.
 */
#include "game/cameras/CAppCameraPropertyBumperCam.h"

#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "game/cameras/CameraSettingsIni.h"
#include "game/vehicles/CVehicle.h"

CAppCameraPropertyBumperCam::CAppCameraPropertyBumperCam(CVeskGameObject* pkVehicle) { SetTarget(pkVehicle); }

CAppCameraPropertyBumperCam::~CAppCameraPropertyBumperCam() = default;

void CAppCameraPropertyBumperCam::OnRender(const CVeskGameFrameInfo&, int, CVeskSgCamera*) {
    // Only a target that is a CVehicle is hidden; any other target is left as it is.
    if (auto* pkVehicle = dynamic_cast<CVehicle*>(GetTarget())) pkVehicle->SetVisible(false);
}

void CAppCameraPropertyBumperCam::Initialize(CVeskIniFile* pkSettings) {
    ReleaseSettings();
    // Old settings are released first; without an INI nothing is read.
    if (pkSettings) ReadSettings(pkSettings->GetOrAddSection(DEFAULT_SECTION));
}

void CAppCameraPropertyBumperCam::ReadSettings(CVeskIniSection* pkSection) {
    if (!pkSection) return;
    m_kOffset.x = CameraSettingFloat(pkSection, "XOffset", 0.0f);
    m_kOffset.y = CameraSettingFloat(pkSection, "YOffset", 0.0f);
    m_kOffset.z = CameraSettingFloat(pkSection, "ZOffset", 0.0f);
}
