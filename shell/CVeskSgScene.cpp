/*
 * Loads a scene file through SgStream and keeps its first top-level node as the root, which levels
 * build on. Load detaches the old root's children and releases its cameras, then SetRoot moves the
 * scene property onto the new root, and Update refreshes the tree and gathers its cameras with the
 * application's renderer. The scene property is kept on whatever root is current, so SetRoot and
 * SetSceneProperty both detach it before the swap and reattach it after. The free functions walk a
 * tree depth-first, visiting each object before its children, to visit, find or collect objects by
 * name. They also load one named node of a file, copy properties, and clone with exact names by
 * briefly switching the global name copy mode.
 */
#include "shell/CVeskSgScene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/render/SgCamera.h"
#include "Libraries/SgSDK/render/SgProperty.h"
#include "Libraries/vesksupport2/VeskStringHelpers.h"
#include "shell/SgApplication.h"

const VeskString VESK_ROOT_OBJECT_NAME("VESK_ROOT_OBJECT_NAME");

namespace {

// Null when no application is current; callers hand that null straight to their cameras.
SgRenderer* ApplicationRenderer() {
    SgApplication* pkApplication = SgApplication::GetCurrent();
    return pkApplication ? pkApplication->GetRenderer() : nullptr;
}

// Detaches by slot index up to the array count read on each pass; the node itself stays where it
// is.
void DetachAllChildren(SgNode* pkNode) {
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) pkNode->DetachChildAt(i);
}

// Objects that are not SgObjectNET, unnamed objects and a null name never match; the flag passed
// to StrCmpFlag is 1 for a case-sensitive compare and 0 otherwise.
bool NameMatches(const SgObject* pkObject, const char* pcName, bool bCaseSensitive) {
    const SgObjectNET* pkNamed = SgDynamicCast<SgObjectNET>(pkObject);
    if (!pkNamed || !pkNamed->GetName() || !pcName) return false;
    return StrCmpFlag(pkNamed->GetName(), pcName, bCaseSensitive ? 1 : 0) == 0;
}

}  // namespace

CVeskSgScene::~CVeskSgScene() = default;

bool CVeskSgScene::Load(const char* pcFileName, VeskString& kErrorText, bool bDetachCameras) {
    m_kFileName = VeskString(pcFileName);
    SgStream kStream;
    // Clears the stream's last error first, so the code and text reported below belong to this
    // load.
    SgStream::ClearLastError();
    if (!kStream.Load(pcFileName)) {
        kErrorText = VeskString::Format("Cannot load file %s (error %d, [%s])", pcFileName, SgStream::LastErrorCode(),
                                        SgStream::LastErrorText() ? SgStream::LastErrorText() : "");
        return false;
    }
    // Only the first top-level object is used, and it must be a node; any later top-level objects
    // are ignored.
    SgNode* pkLoaded = kStream.GetTopLevelObjectCount() ? SgDynamicCast<SgNode>(kStream.GetTopLevelObjectAt(0)) : nullptr;
    if (!pkLoaded) {
        kErrorText = VeskString::Format("Cannot load file %s; object[0] is not a SgNode", pcFileName);
        return false;
    }
    // The old tree is emptied and its cameras released only after the new file has loaded, so a
    // failed load leaves the scene intact.
    if (m_spRoot) DetachAllChildren(m_spRoot);
    m_kCameras.Clear();
    SetRoot(pkLoaded);
    Update(bDetachCameras);
    return true;
}

void CVeskSgScene::SetRoot(SgNode* pkRoot) {
    // Detaching before the pointer changes is needed: after the assignment the old root can no
    // longer be reached, and it would keep the property.
    if (m_spRoot && m_spSceneProperty) m_spRoot->DetachProperty(m_spSceneProperty);
    m_spRoot = pkRoot;
    if (m_spRoot && m_spSceneProperty) m_spRoot->AttachProperty(m_spSceneProperty);
}

void CVeskSgScene::SetSceneProperty(SgProperty* pkProperty) {
    // The old property must leave the root before it is replaced, or the root would carry both.
    if (m_spRoot && m_spSceneProperty) m_spRoot->DetachProperty(m_spSceneProperty);
    m_spSceneProperty = pkProperty;
    if (m_spRoot && m_spSceneProperty) m_spRoot->AttachProperty(m_spSceneProperty);
}

// Transforms are updated at time 0 first, then properties, then effects, and only then are cameras
// gathered from the refreshed tree; with no root nothing happens.
void CVeskSgScene::Update(bool bDetachCameras) {
    if (!m_spRoot) return;
    m_spRoot->Update(0.0f, true);
    m_spRoot->UpdateProperties();
    m_spRoot->UpdateEffects();
    m_kCameras.Attach(m_spRoot, ApplicationRenderer(), bDetachCameras);
}

void CVeskSgScene::Clear() {
    if (!m_spRoot) return;
    DetachAllChildren(m_spRoot);
    m_kCameras.Clear();
}

CVeskRCPtr<CVeskSgCamera> CVeskSgScene::CreateDefaultCamera() {
    SgPointer<SgCamera> spCamera = new SgCamera;
    spCamera->SetRenderer(ApplicationRenderer());
    spCamera->SetScene(m_spRoot);
    // Near starts at 1 and far at 5000; the next line gives max(1, 5000/10000 = 0.5, 0.1) = 1, so
    // near is never below 1.
    SgFrustum kFrustum(-0.364983f, 0.364983f, 0.364983f, -0.364983f, 1.0f, 5000.0f);
    kFrustum.m_fNear = std::max({1.0f, kFrustum.m_fFar / 10000.0f, 0.1f});
    spCamera->SetFrustum(kFrustum);
    spCamera->InvalidateScreenPolygons();
    SgMatrix3 kRotate;
    // Turns the camera by minus a quarter turn about X; the viewport below covers the whole unit
    // square.
    kRotate.MakeXRotation(-std::numbers::pi_v<float> / 2.0f);
    spCamera->SetRotate(kRotate);
    SgRect<float> kViewport;
    kViewport.m_left = 0.0f;
    kViewport.m_right = 1.0f;
    kViewport.m_top = 1.0f;
    kViewport.m_bottom = 0.0f;
    spCamera->SetViewport(kViewport);
    // Without a root the camera keeps its default position.
    if (m_spRoot) spCamera->SetTranslate(m_spRoot->GetWorldBound().m_kCenter);
    spCamera->Update(0.0f, true);
    // The list gets its own entry and the caller gets a reference to the same wrapper.
    CVeskRCPtr<CVeskSgCamera> spWrapper = new CVeskSgCamera(spCamera, false);
    m_kCameras.Append(spWrapper.Get());
    return spWrapper;
}

void WalkSceneTree(SgAVObject* pkObject, CVeskSgWalkCallback pfnCallback, void* pvUserData, CVeskSgPathStack* pkStack) {
    if (!pkObject) return;
    // The flag is reset before each callback, so clearing it prunes only the object being visited.
    if (pkStack) pkStack->m_bContinue = true;
    pfnCallback(pkObject, pvUserData, pkStack);
    if (pkStack) {
        if (!pkStack->m_bContinue) return;
        // The object is pushed after its callback, so during a callback the stack holds only its
        // ancestors; a pruned object is never pushed and never popped.
        pkStack->m_kObjects.push_back(pkObject);
    }
    // Children are visited in slot order and empty slots are skipped. Without a stack nothing can
    // be pruned, so the whole tree is walked.
    if (SgNode* pkNode = SgDynamicCast<SgNode>(pkObject)) {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) {
            if (SgAVObject* pkChild = pkNode->GetAt(i)) WalkSceneTree(pkChild, pfnCallback, pvUserData, pkStack);
        }
    }
    if (pkStack && !pkStack->m_kObjects.empty()) pkStack->m_kObjects.pop_back();
}

// Depth-first, the object before its children; the first match is returned as a raw pointer.
// Objects that cannot be named never match, but a node's children are still searched.
SgObject* FindObjectByName(SgObject* pkObject, const char* pcName, bool bCaseSensitive) {
    if (!pkObject) return nullptr;
    if (NameMatches(pkObject, pcName, bCaseSensitive)) return pkObject;
    if (SgNode* pkNode = SgDynamicCast<SgNode>(pkObject)) {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) {
            if (SgObject* pkFound = FindObjectByName(pkNode->GetAt(i), pcName, bCaseSensitive)) return pkFound;
        }
    }
    return nullptr;
}

SgObject* FindNamedObject(SgObject* pkObject, const char* pcName, bool bCaseSensitive) {
    // A null or unnameable starting object gives null before any search.
    if (!SgDynamicCast<SgObjectNET>(pkObject)) return nullptr;
    return FindObjectByName(pkObject, pcName, bCaseSensitive);
}

void CollectObjectsByName(SgObject* pkObject, const char* pcName, std::vector<SgPointer<SgObject>>& kFound,
                          bool bCaseSensitive) {
    if (!pkObject) return;
    // Appends to the caller's vector without clearing it, so repeated calls accumulate; each entry
    // holds a reference.
    if (NameMatches(pkObject, pcName, bCaseSensitive)) kFound.emplace_back(pkObject);
    if (SgNode* pkNode = SgDynamicCast<SgNode>(pkObject)) {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) {
            CollectObjectsByName(pkNode->GetAt(i), pcName, kFound, bCaseSensitive);
        }
    }
}

SgNode* FindNodeByName(SgObject* pkObject, const char* pcName) {
    std::vector<SgPointer<SgObject>> kFound;
    // Collects every case-sensitive match but uses only the first. If that first match is not a
    // node, the result is null even when a later match is one.
    CollectObjectsByName(pkObject, pcName, kFound, true);
    return kFound.empty() ? nullptr : SgDynamicCast<SgNode>(kFound.front().Get());
}

bool LoadNamedNode(const char* pcFileName, SgNode* pkParent, const char* pcObjectName, SgPointer<SgNode>& spNode) {
    // Keeps a reference on the parent while the file is loaded and searched.
    SgPointer<SgNode> spParent = pkParent;
    SgStream kStream;
    SgStream::ClearLastError();
    if (!kStream.Load(pcFileName) || kStream.GetTopLevelObjectCount() == 0) return false;
    SgObject* pkTop = kStream.GetTopLevelObjectAt(0);
    if (!SgDynamicCast<SgObjectNET>(pkTop)) return false;
    // The search ignores letter case, unlike FindNodeByName.
    SgNode* pkFound = SgDynamicCast<SgNode>(FindObjectByName(pkTop, pcObjectName, false));
    if (!pkFound) return false;
    // The out pointer takes its reference before the node is attached; every earlier return leaves
    // it untouched.
    spNode = pkFound;
    AttachLoadedNode(pkFound, spParent);
    return true;
}

void AttachLoadedNode(SgNode* pkNode, SgNode* pkParent) {
    if (pkParent) pkParent->AttachChild(pkNode);
    // Effects and properties are updated before transforms, the reverse of CVeskSgScene::Update.
    pkNode->UpdateEffects();
    pkNode->UpdateProperties();
    pkNode->Update(0.0f, true);
}

bool DetachFromParent(SgAVObject* pkObject) {
    if (!pkObject || !pkObject->GetParent()) return false;
    pkObject->GetParent()->DetachChild(pkObject);
    return true;
}

// GetNext returns the current property and advances the position; the loop ends when the position
// becomes null. The same property objects are attached to the destination, so both objects share
// them; the count equals the length of the source list.
int CopyProperties(SgAVObject* pkFrom, SgAVObject* pkTo) {
    int iCount = 0;
    const SgPropertyList& kList = pkFrom->GetPropertyList();
    for (SgPropertyList::Position kPos = kList.GetHeadPos(); kPos;) {
        pkTo->AttachProperty(kList.GetNext(kPos));
        ++iCount;
    }
    return iCount;
}

SgPointer<SgObject> CloneObject(SgObject* pkObject) {
    if (!pkObject) return nullptr;
    // The name copy mode is global, so it is saved and restored around Clone to leave other clones
    // unaffected.
    const SgObject::NameCopyMode eSaved = SgObject::GetNameCopyMode();
    SgObject::SetNameCopyMode(SgObject::NAME_COPY_EXACT);
    SgPointer<SgObject> spClone = pkObject->Clone();
    SgObject::SetNameCopyMode(eSaved);
    return spClone;
}
