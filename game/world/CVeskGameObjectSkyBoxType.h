#pragma once
// The sky of a level: a separate sky scene loaded once per level. Every camera that needs a sky
// gets its own sky-box object, holding one camera of the sky scene placed under a pivot that lifts
// and turns it; the sky is drawn before the world without depth test or depth write. The glow of
// the sky scene's corona (the sun) is drawn separately, over the world.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/objects/CVeskGameObjectType.h"
#include "shell/CVeskSgScene.h"

class CVeskGameObjectSkyBox;
class CVeskIniSection;

struct CVeskSkyBoxSettings {
    float m_fRotation = 0.0f;  // degrees about z
    float m_fHeight = 0.0f;
    VeskString m_kFileName;
};

class CVeskGameObjectSkyBoxType : public CVeskGameObjectType {
public:
    static constexpr const char* TYPE_NAME = "SkyBox";
    // The texture quality the sky scene's textures load at.
    static constexpr int SKY_TEXTURE_QUALITY = 2;

    explicit CVeskGameObjectSkyBoxType(const VeskString& kFileName);
    ~CVeskGameObjectSkyBoxType() override;

    // "Height", "Rotate" and "Filename", or with bPrefixed "SkyBoxHeight", "SkyBoxRotate" and
    // "SkyBoxFileName"; a missing key keeps the current value.
    void ReadSkyBoxSettings(CVeskIniSection* pkSection, bool bPrefixed);

    // Loads the sky scene (only the last component of the file name, from the "vrf" folder) and
    // turns its depth test and depth write off. Without it no sky is drawn.
    void Initialize(const CVeskGameFrameInfo& kInfo) override;
    // The sky scene's corona becomes an object of the level's "Corona" type.
    void OnObjectsCreated(const CVeskGameFrameInfo& kInfo) override;

    // The next camera for a sky-box object: the sky scene's cameras in order, then new default
    // cameras at the first one's place; each under a new pivot at the sky's height and rotation.
    CVeskRCPtr<CVeskSgCamera> NextSkyCamera();

    const CVeskSkyBoxSettings& GetSettings() const { return m_kSettings; }
    CVeskSkyBoxSettings& GetSettings() { return m_kSettings; }
    CVeskSgScene* GetSkyScene() const { return m_spScene.Get(); }
    // The corona object made from the sky scene, or null.
    CVeskGameObject* GetCoronaObject() const;
    int32_t GetCameraCount() const { return m_iCameraCount; }

private:
    CVeskSkyBoxSettings m_kSettings;
    CVeskRCPtr<CVeskSgScene> m_spScene;
    CVeskObjectRef m_kCorona;
    int32_t m_iCameraCount = 0;
    // How many cameras the sky scene brought; later cameras are made.
    int32_t m_iSceneCameraCount = 0;
};

// A sky-box object of the level's "SkyBox" type for one camera; null when the level has no such
// type. The caller adds it to the level and keeps it.
CVeskGameObjectSkyBox* CreateSkyBoxObject(const CVeskGameFrameInfo& kInfo);
// Draws only the sky scene's corona through the sky box's camera (the glow over the world);
// nothing with bOverride.
void RenderSkyBoxCorona(CVeskGameObjectSkyBox* pkSkyBox, bool bOverride);
