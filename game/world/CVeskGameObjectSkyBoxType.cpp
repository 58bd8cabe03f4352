/*
 * Builds and serves a level's sky. Settings come from ini sections. Initialize loads the sky scene
 * and switches off its depth handling. OnObjectsCreated turns the first corona node among the
 * root's children into a level object. NextSkyCamera gives each new sky-box object its own camera
 * under a fresh pivot. The scene, the camera counter and the corona reference live on the type and
 * are shared by every sky box it creates; without a loaded scene, NextSkyCamera returns an empty
 * pointer and no sky is drawn.
 */
#include "game/world/CVeskGameObjectSkyBoxType.h"

#include <cstring>
#include <numbers>

#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgZBufferProperty.h"
#include "Libraries/SgSDK/render/SgTextureQuality.h"
#include "Libraries/vesksupport2/CVeskIniFakeFile.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniSection.h"
#include "Libraries/vesksupport2/VeskStringHelpers.h"
#include "game/objects/CVeskGameFrameInfo.h"
#include "game/objects/CVeskGameLevel.h"
#include "game/world/CVeskGameObjectSkyBox.h"
#include "shell/CVeskSgApplication.h"
#include "shell/CVeskSgNodeIni.h"
#include "shell/CVeskSgObjectIterator.h"

namespace {

// What follows the last "\", then the last "/", then the last ":".
const char* LastPathComponent(const char* pcPath) {
    // Each separator is searched in what the previous one left, e.g. "a\b/c.x" becomes "b/c.x" and
    // then "c.x"; a path with none of them comes back whole.
    for (char c : {'\\', '/', ':'}) {
        if (const char* pcSeparator = std::strrchr(pcPath, c)) pcPath = pcSeparator + 1;
    }
    return pcPath;
}

// A sky-scene node that names no type counts as the corona.
bool IsCoronaNode(SgAVObject* pkObject) {
    if (!SgDynamicCast<SgNode>(pkObject)) return false;
    // The node's string data is read as a small ini; because the default type is "Corona", a node
    // with no Type key matches.
    CVeskRCPtr<CVeskIniFile> spIni = new CVeskIniFakeFile("UserSettings", GetNodeStringData(pkObject));
    VeskString kType;
    spIni->GetString(kType, "GENERAL", "Type", "Corona");
    return StrCmpFlag(kType.GetText(), "Corona", 0) == 0;
}

}  // namespace

CVeskGameObjectSkyBoxType::CVeskGameObjectSkyBoxType(const VeskString& kFileName) : CVeskGameObjectType(TYPE_NAME) {
    m_kSettings.m_kFileName = kFileName;
}

CVeskGameObjectSkyBoxType::~CVeskGameObjectSkyBoxType() = default;

void CVeskGameObjectSkyBoxType::ReadSkyBoxSettings(CVeskIniSection* pkSection, bool bPrefixed) {
    if (!pkSection) return;
    // Each key falls back to the current value, so a second call only overrides the keys its
    // section actually has.
    m_kSettings.m_fHeight = pkSection->GetFloat(bPrefixed ? "SkyBoxHeight" : "Height", m_kSettings.m_fHeight);
    m_kSettings.m_fRotation = pkSection->GetFloat(bPrefixed ? "SkyBoxRotate" : "Rotate", m_kSettings.m_fRotation);
    m_kSettings.m_kFileName =
        pkSection->GetString(bPrefixed ? "SkyBoxFileName" : "Filename", m_kSettings.m_kFileName);
}

void CVeskGameObjectSkyBoxType::Initialize(const CVeskGameFrameInfo& kInfo) {
    m_spScene = new CVeskSgScene;
    // Reset first so that a failed load leaves no scene cameras counted.
    m_iSceneCameraCount = 0;
    CVeskSgApplication* pkApplication = kInfo.m_pkApplication;
    bool bLoaded = false;
    if (pkApplication) {
        const VeskString kPath =
            pkApplication->GetDataPath("vrf", LastPathComponent(m_kSettings.m_kFileName.GetText()));
        VeskString kError;
        // The push/pop pair limits this texture quality to the sky scene's load.
        SgTextureQuality::PushTextureQuality(SKY_TEXTURE_QUALITY);
        bLoaded = m_spScene->Load(kPath.GetText(), kError, false);
        SgTextureQuality::PopTextureQuality();
    }
    SgNode* pkRoot = bLoaded ? m_spScene->GetRoot() : nullptr;
    // A failed load or a scene without a root drops the scene, so GetSkyScene is null and
    // NextSkyCamera hands out nothing.
    if (!pkRoot) {
        m_spScene = nullptr;
        return;
    }
    // The sky is drawn first and behind everything: it neither tests nor writes depth.
    CVeskSgObjectIteratorRemoveProperty::RemoveFromTree(pkRoot, SgProperty::ZBUFFER, 0);
    SgPointer<SgZBufferProperty> spDepth = new SgZBufferProperty;
    spDepth->SetZBufferTest(false);
    spDepth->SetZBufferWrite(false);
    pkRoot->AttachProperty(spDepth);
    pkRoot->UpdateProperties();
    // Counted after loading; NextSkyCamera uses it to tell cameras that came from the file from
    // ones it must create.
    m_iSceneCameraCount = m_spScene->GetCameras().GetCount();
}

void CVeskGameObjectSkyBoxType::OnObjectsCreated(const CVeskGameFrameInfo& kInfo) {
    SgNode* pkRoot = m_spScene.Get() ? m_spScene->GetRoot() : nullptr;
    CVeskGameLevel* pkLevel = GetLevel();
    CVeskGameObjectType* pkCoronaType = pkLevel ? pkLevel->FindObjectType("Corona") : nullptr;
    // Without a scene or a level "Corona" type no corona object is made.
    if (!pkRoot || !pkCoronaType) return;
    // Only direct children of the root are checked. The first corona node ends the search even
    // when creation fails, so at most one corona is ever made.
    for (unsigned int i = 0; i < pkRoot->GetArrayCount(); ++i) {
        SgAVObject* pkChild = pkRoot->GetAt(i);
        if (!IsCoronaNode(pkChild)) continue;
        // spIni keeps the parsed ini alive while the description holds only its raw pointer.
        CVeskRCPtr<CVeskIniFile> spIni = CVeskGameLevel::ParseNodeIni(pkChild);
        CVeskGameObjectDescription kDescription;
        kDescription.m_spNode = static_cast<SgNode*>(pkChild);
        kDescription.m_pkIni = spIni.Get();
        kDescription.m_pkLevel = pkLevel;
        kDescription.m_pkApplication = kInfo.m_pkApplication;
        CVeskGameObject* pkCorona = pkCoronaType->CreateFromDescription(kDescription);
        if (pkCorona) {
            m_kCorona = pkCorona;
            pkLevel->AddObject(pkCorona);
        }
        return;
    }
}

CVeskGameObject* CVeskGameObjectSkyBoxType::GetCoronaObject() const {
    return static_cast<CVeskGameObject*>(m_kCorona.Get());
}

CVeskRCPtr<CVeskSgCamera> CVeskGameObjectSkyBoxType::NextSkyCamera() {
    CVeskRCPtr<CVeskSgCamera> spCamera;
    SgNode* pkRoot = m_spScene.Get() ? m_spScene->GetRoot() : nullptr;
    if (!pkRoot) return spCamera;
    CVeskSgSceneCameraList& kCameras = m_spScene->GetCameras();
    // Example with two scene cameras: the first call takes camera 0, the second camera 1, and the
    // third creates a default camera placed at camera 0's position.
    if (m_iCameraCount < m_iSceneCameraCount && m_iCameraCount < kCameras.GetCount()) {
        spCamera = kCameras.GetAt(m_iCameraCount);
    } else {
        spCamera = m_spScene->CreateDefaultCamera();
        if (m_iSceneCameraCount > 0) spCamera->GetCamera()->SetTranslate(kCameras.GetAt(0)->GetCamera()->GetTranslate());
    }
    SgCamera* pkCamera = spCamera->GetCamera();
    // The camera is taken from its old parent so it can hang under the new pivot alone.
    DetachFromParent(pkCamera);
    SgPointer<SgNode> spPivot = new SgNode;
    // The pivot raises the camera by the sky height along z. It also turns it about z, with
    // degrees converted to radians, so 90 becomes π/2.
    spPivot->SetTranslate(SgPoint3(0.0f, 0.0f, m_kSettings.m_fHeight));
    SgMatrix3 kRotate;
    kRotate.MakeZRotation(m_kSettings.m_fRotation * std::numbers::pi_v<float> / 180.0f);
    spPivot->SetRotate(kRotate);
    spPivot->AttachChild(pkCamera);
    pkRoot->AttachChild(spPivot);
    // Updating the pivot pushes its lift and turn into the camera's world transform before the
    // camera is used.
    spPivot->Update(SgAVObject::NO_CONTROLLER_TIME);
    // The counter also grows for created cameras, so once the scene cameras are used up, every
    // later call makes a new one.
    ++m_iCameraCount;
    return spCamera;
}

CVeskGameObjectSkyBox* CreateSkyBoxObject(const CVeskGameFrameInfo& kInfo) {
    CVeskGameLevel* pkLevel = kInfo.m_pkLevel;
    auto* pkType = pkLevel ? dynamic_cast<CVeskGameObjectSkyBoxType*>(
                                 pkLevel->FindObjectType(CVeskGameObjectSkyBoxType::TYPE_NAME))
                           : nullptr;
    if (!pkType) return nullptr;
    // Named after the type's created count, e.g. "Skybox0".
    const VeskString kName = VeskString::Format("Skybox%d", pkType->GetCreatedCount());
    CVeskRCPtr<CVeskSgCamera> spCamera = pkType->NextSkyCamera();
    // The sky box's own counted pointer keeps the camera after spCamera goes out of scope.
    auto* pkSkyBox = new CVeskGameObjectSkyBox(kName, pkType, pkType->GetSkyScene(), spCamera.Get());
    pkSkyBox->SetRenderable(true);
    return pkSkyBox;
}

void RenderSkyBoxCorona(CVeskGameObjectSkyBox* pkSkyBox, bool bOverride) {
    if (bOverride || !pkSkyBox || !pkSkyBox->GetSkyCamera() || !pkSkyBox->GetSkyScene()) return;
    SgNode* pkRoot = pkSkyBox->GetSkyScene()->GetRoot();
    CVeskGameObjectSkyBoxType* pkType = pkSkyBox->GetSkyBoxType();
    CVeskGameObject* pkCorona = pkType ? pkType->GetCoronaObject() : nullptr;
    if (!pkRoot) return;
    for (unsigned int i = 0; i < pkRoot->GetArrayCount(); ++i) {
        // Every root child is culled, the corona included, and then only the corona is shown
        // again, so this draw shows nothing else.
        if (SgAVObject* pkChild = pkRoot->GetAt(i)) pkChild->SetAppCulled(true);
    }
    if (pkCorona && pkCorona->GetNode()) pkCorona->GetNode()->SetAppCulled(false);
    pkSkyBox->GetSkyCamera()->GetCamera()->Render();
    // Every child is shown again afterwards, the corona too; the sky box's Render hides it again
    // before its own draw.
    for (unsigned int i = 0; i < pkRoot->GetArrayCount(); ++i) {
        if (SgAVObject* pkChild = pkRoot->GetAt(i)) pkChild->SetAppCulled(false);
    }
}
