/*
 * Turns a scene node into a glow object. It reads the node's [CORONA] section, or a separate INI
 * file that the section names. It finds a light among the node's children and lets that light
 * supply the corona's placement, colour and direction unless the settings override them. Depending
 * on the node's children and the flags, it then either detaches the light and puts the corona in
 * the node's place in the scene, or leaves the corona attached to the node. Unnamed helpers build
 * keys of the form "Key.X" or "Key.Quadratic". A table supplies the defaults of the six
 * influences.
 */
#include "game/world/CVeskGameObjectCoronaType.h"

#include "Libraries/SgSDK/render/SgDirectionalLight.h"
#include "Libraries/SgSDK/render/SgSpotLight.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "Libraries/vesksupport2/VeskStringHelpers.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/shadows/CVeskSgCorona.h"
#include "shell/CVeskSgApplication.h"
#include "shell/CVeskSgScene.h"

namespace {

constexpr const char* kSection = "CORONA";
// Scales colour bytes to unit range: the default 255 becomes about 1.0.
constexpr float kCoronaByteToUnit = 0.003921569f;

float ReadCoronaFloat(CVeskIniFile* pkIni, const char* pcKey, float fDefault) {
    return pkIni->GetFloat(kSection, pcKey, fDefault);
}

// Reads Key.X, Key.Y and Key.Z, each falling back to the matching component of the default.
SgPoint3 ReadPoint(CVeskIniFile* pkIni, const char* pcKey, const SgPoint3& kDefault) {
    const VeskString kPrefix(pcKey);
    return SgPoint3(ReadCoronaFloat(pkIni, (kPrefix + ".X").GetText(), kDefault.x),
                    ReadCoronaFloat(pkIni, (kPrefix + ".Y").GetText(), kDefault.y),
                    ReadCoronaFloat(pkIni, (kPrefix + ".Z").GetText(), kDefault.z));
}

// An influence as the corona takes it: (quadratic, linear, constant).
SgPoint3 ReadInfluence(CVeskIniFile* pkIni, const char* pcKey, float fConstant, float fLinear, float fQuadratic) {
    const VeskString kPrefix(pcKey);
    return SgPoint3(ReadCoronaFloat(pkIni, (kPrefix + ".Quadratic").GetText(), fQuadratic),
                    ReadCoronaFloat(pkIni, (kPrefix + ".Linear").GetText(), fLinear),
                    ReadCoronaFloat(pkIni, (kPrefix + ".Constant").GetText(), fConstant));
}

struct InfluenceKey {
    const char* pcKey;
    int iSource;
    int iTarget;
    float fConstant;
    float fLinear;
    float fQuadratic;
};
// Each entry is read with its own defaults and applied in table order. For example, a missing
// "InfluenceDistanceOnSize" gives (0, 0, 0.09).
constexpr InfluenceKey kInfluenceKeys[] = {
    {"InfluenceViewAngleOnSize", CVeskSgCorona::SOURCE_ANGLE, CVeskSgCorona::TARGET_SIZE, 0.0f, 0.0f, 0.0f},
    {"InfluenceViewAngleOnAngle", CVeskSgCorona::SOURCE_ANGLE, CVeskSgCorona::TARGET_ROTATION, 0.0f, 0.0f, 0.0f},
    {"InfluenceViewAngleOnOpacity", CVeskSgCorona::SOURCE_ANGLE, CVeskSgCorona::TARGET_OPACITY, 0.0f, 0.0f, 0.0f},
    {"InfluenceDistanceOnSize", CVeskSgCorona::SOURCE_DISTANCE, CVeskSgCorona::TARGET_SIZE, 0.09f, 0.0f, 0.0f},
    {"InfluenceDistanceOnAngle", CVeskSgCorona::SOURCE_DISTANCE, CVeskSgCorona::TARGET_ROTATION, 0.0f, 0.001f, 0.0f},
    {"InfluenceDistanceOnOpacity", CVeskSgCorona::SOURCE_DISTANCE, CVeskSgCorona::TARGET_OPACITY, 0.8f, 0.0f, 0.0f},
};

// Any name other than the two tests, "Always" included, falls back to the always-visible mode.
int VisibilityTestMode(const VeskString& kName) {
    if (StrCmpFlag(kName.GetText(), "ZBuffer", 0) == 0) return CVeskSgCorona::TEST_ZBUFFER;
    if (StrCmpFlag(kName.GetText(), "RayCast", 0) == 0) return CVeskSgCorona::TEST_RAYCAST;
    return CVeskSgCorona::TEST_ALWAYS;
}

}  // namespace

CVeskGameObjectCorona::CVeskGameObjectCorona(const VeskString& kName, CVeskGameObjectType* pkType)
    : CVeskGameObject(kName, pkType) {}

CVeskGameObjectCorona::~CVeskGameObjectCorona() = default;

void CVeskGameObjectCorona::HandleEvent(intptr_t iValue, const VeskString& kEvent) {
    // The corona is toggled only when the event word changes its current state. The base handler
    // then runs for every event, even when there is no corona.
    if (m_pkCorona && EventWordChangesSwitch(m_pkCorona->m_bEnabled, kEvent))
        m_pkCorona->m_bEnabled = !m_pkCorona->m_bEnabled;
    CVeskGameObject::HandleEvent(iValue, kEvent);
}

CVeskGameObjectCoronaType::CVeskGameObjectCoronaType() : CVeskGameObjectType(TYPE_NAME) {}

CVeskGameObjectCoronaType::~CVeskGameObjectCoronaType() = default;

CVeskGameObject* CVeskGameObjectCoronaType::CreateObject(CVeskGameObjectDescription kDescription) {
    // Level objects never ask for the light node to be replaced.
    return CreateCorona(kDescription.m_spNode, kDescription.m_pkIni, kDescription.m_pkLevel,
                        kDescription.m_pkApplication, false);
}

CVeskGameObjectCorona* CVeskGameObjectCoronaType::CreateCorona(SgNode* pkNode, CVeskIniFile* pkIni,
                                                               CVeskGameLevel* pkLevel,
                                                               CVeskSgApplication* pkApplication,
                                                               bool bReplaceLightNode) {
    // Without a node or an INI file there is no corona, and null is returned.
    if (!pkNode || !pkIni) return nullptr;
    const SgPointer<SgNode> spNode = pkNode;
    // A node without a name still gets a name, for example "_3" when the created count is 3.
    const VeskString kName = VeskString::Format("%s_%d", pkNode->GetName() ? pkNode->GetName() : "", GetCreatedCount());

    // Only "None" exactly keeps the node's own text; any other name is a file of the "Ini" folder.
    CVeskIniFile* pkSettings = pkIni;
    CVeskRCPtr<CVeskIniFile> spFile;
    VeskString kIniFile;
    pkIni->GetString(kIniFile, kSection, "IniFile", "None");
    if (kIniFile != "None") {
        const VeskString kPath =
            pkApplication ? pkApplication->GetDataPath("Ini", kIniFile.GetText()) : kIniFile;
        CVeskIniFileSystem::OpenRef(spFile, kPath.GetText());
        // If the file fails to open, the node's own INI text supplies the settings.
        if (spFile.Get()) pkSettings = spFile.Get();
    }
    VeskString kTexture;
    pkSettings->GetString(kTexture, kSection, "Texture", "corona.tga");

    // A light node holds its light and nothing else; a node without children counts too, only
    // without a light. Beside other children a light still gives the corona its settings.
    SgLight* pkLight = nullptr;
    // The loop stops at the first light child.
    for (unsigned int i = 0; i < pkNode->GetArrayCount() && !pkLight; ++i)
        pkLight = SgDynamicCast<SgLight>(pkNode->GetAt(i));
    const unsigned int uiChildren = pkNode->GetChildCount();
    // Examples: no children gives a light node without a light; one child that is a light gives a
    // light node; two children including a light does not, but the light is still used.
    const bool bLightNode = uiChildren == 0 || (uiChildren == 1 && pkLight);

    auto* pkObject = new CVeskGameObjectCorona(kName, this);
    auto* pkCorona =
        new CVeskSgCorona(pkNode, kTexture.GetText(), pkLevel ? pkLevel->GetShadowRenderer() : nullptr);
    pkObject->SetCorona(pkCorona);
    // The object starts inactive.
    pkObject->SetActive(false);

    const SgPoint3 kColorRGB(pkSettings->GetFloat(kSection, "Color.R", 255.0f) * kCoronaByteToUnit,
                             pkSettings->GetFloat(kSection, "Color.G", 255.0f) * kCoronaByteToUnit,
                             pkSettings->GetFloat(kSection, "Color.B", 255.0f) * kCoronaByteToUnit);
    bool bColorFromSettings = true;
    if (pkLight) {
        pkCorona->SetRotate(pkLight->GetRotate());
        // A negative light scale becomes positive; for example, -2 becomes 2.
        pkCorona->SetScale(pkLight->GetScale() < 0.0f ? -pkLight->GetScale() : pkLight->GetScale());
        pkCorona->SetTranslate(pkLight->GetTranslate());
        // The light's diffuse colour wins unless OverrideLightColor is set; in that case, or when
        // there is no light, the settings colour applies.
        if (!pkSettings->GetBool(kSection, "OverrideLightColor", false)) {
            const SgColor& kLightColor = pkLight->GetDiffuseColor();
            pkCorona->m_afColor[0] = kLightColor.r;
            pkCorona->m_afColor[1] = kLightColor.g;
            pkCorona->m_afColor[2] = kLightColor.b;
            bColorFromSettings = false;
        }
    }
    if (bColorFromSettings) {
        pkCorona->m_afColor[0] = kColorRGB.x;
        pkCorona->m_afColor[1] = kColorRGB.y;
        pkCorona->m_afColor[2] = kColorRGB.z;
    }
    // The settings translation is used when there is no light or when the override is set;
    // otherwise the light's translation, set above, stays.
    if (!pkLight || pkSettings->GetBool(kSection, "OverrideLightTranslate", false))
        pkCorona->SetTranslate(ReadPoint(pkSettings, "Translate", SgPoint3(0.0f, 0.0f, 0.0f)));
    const SgPoint3 kDirection = ReadPoint(pkSettings, "Direction", SgPoint3(0.0f, 0.0f, 0.0f));
    // Only spot and directional lights count as aimed; point lights and nodes without a light take
    // the Direction keys.
    const bool bAimed = SgDynamicCast<SgSpotLight>(pkLight) || SgDynamicCast<SgDirectionalLight>(pkLight);
    // The corona took the light's rotation, so the light's own axis is x in the corona's frame.
    if (bAimed && !pkSettings->GetBool(kSection, "OverrideLightDirection", false))
        pkCorona->m_kDirection = SgPoint3(1.0f, 0.0f, 0.0f);
    else
        pkCorona->m_kDirection = kDirection;

    // Only exactly 1 enables the corona; for example, 2 leaves it disabled.
    pkCorona->m_bEnabled = pkSettings->GetInt(kSection, "Enable", 1) == 1;
    pkCorona->m_fFadeInRate = pkSettings->GetFloat(kSection, "FadeInSpeed", 2.1f);
    pkCorona->m_fFadeOutRate = pkSettings->GetFloat(kSection, "FadeOutSpeed", 2.1f);
    VeskString kTest;
    pkSettings->GetString(kTest, kSection, "VisibilityTest", "Always");
    pkCorona->SetVisibilityTest(VisibilityTestMode(kTest));
    pkCorona->m_fProbeDepthBias = pkSettings->GetFloat(kSection, "RayCastZBias", 0.0f);
    for (const InfluenceKey& kKey : kInfluenceKeys) {
        pkCorona->SetInfluence(kKey.iSource, kKey.iTarget,
                               ReadInfluence(pkSettings, kKey.pcKey, kKey.fConstant, kKey.fLinear, kKey.fQuadratic));
    }
    // These default to the corona's current values, so absent keys leave those values unchanged.
    pkCorona->m_fMinSize = pkSettings->GetFloat(kSection, "MinSize", pkCorona->m_fMinSize);
    pkCorona->m_fMinOpacity = pkSettings->GetFloat(kSection, "MinOpacity", pkCorona->m_fMinOpacity);
    const bool bRemoveChildren = pkSettings->GetBool(kSection, "RemoveChildren", false);

    // The light is removed, and stops lighting its affected nodes, only when the node is a light
    // node or RemoveChildren is set.
    if ((bLightNode || bRemoveChildren) && pkLight) {
        pkLight->DetachAllAffectedNodes();
        DetachFromParent(pkLight);
    }
    if (bRemoveChildren || (bLightNode && bReplaceLightNode)) {
        // The corona takes the node's place: its placement composed onto the node's, its name.
        const SgPointer<SgAVObject> spCorona = pkCorona;
        DetachFromParent(pkCorona);
        // Node transform times corona transform: the corona ends up where it sat inside the node.
        pkCorona->SetLocalTransform(pkNode->GetLocalTransform() * pkCorona->GetLocalTransform());
        pkCorona->SetName(pkNode->GetName());
        SgNode* pkParent = pkNode->GetParent();
        // A node without a parent stays in place, and the corona is then attached nowhere.
        if (pkParent) {
            DetachFromParent(pkNode);
            pkParent->AttachChild(pkCorona);
        }
        // A zero-time update brings the corona's world placement up to date after the move.
        pkCorona->Update(0.0f, true);
        pkObject->SetNode(pkCorona, CVeskGameObject::VIZ_NONE);
    } else {
        // Otherwise the object tracks the original node, which still holds the corona.
        pkObject->SetNode(pkNode, CVeskGameObject::VIZ_NONE);
    }
    return pkObject;
}
