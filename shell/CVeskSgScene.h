#pragma once
// The framework's view of a loaded scene file: the root node that levels create their objects from
// and attach their objects' nodes to, the scene's cameras and a property kept on whatever root the
// scene has; and the small operations on scene objects used everywhere: searches by name, loading
// one named node of a file, walking a tree, property and clone helpers.
#include <vector>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/vesksupport2/CVeskRC.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "shell/CVeskSgCamera.h"

class SgProperty;

class CVeskSgScene : public CVeskRC {
public:
    // Game units per metre: sound positions and the vehicles' respawn lift are measured in it.
    static constexpr float DEFAULT_UNIT_SCALE = 10.0f;

    CVeskSgScene() = default;
    ~CVeskSgScene() override;

    // On failure the text tells why and the scene is as before (but for the file name).
    bool Load(const char* pcFileName, VeskString& kErrorText, bool bDetachCameras);
    SgNode* GetRoot() const { return m_spRoot; }
    // Moves the scene property to the node, which becomes the root (null clears it); no update.
    void SetRoot(SgNode* pkRoot);
    // Updates the root and gathers the cameras found in it.
    void Update(bool bDetachCameras);
    // Detaches every child of the root and releases the cameras; the root stays.
    void Clear();
    // A camera looking down onto the centre of the root's bound, appended to the scene's cameras;
    // the caller gets a reference.
    CVeskRCPtr<CVeskSgCamera> CreateDefaultCamera();

    CVeskSgSceneCameraList& GetCameras() { return m_kCameras; }
    SgProperty* GetSceneProperty() const { return m_spSceneProperty; }
    // Kept on the root from now on (null removes it).
    void SetSceneProperty(SgProperty* pkProperty);
    const VeskString& GetFileName() const { return m_kFileName; }
    // Game units per metre: sound positions and speeds are game units divided by it.
    float GetUnitScale() const { return m_fUnitScale; }
    void SetUnitScale(float fUnitScale) { m_fUnitScale = fUnitScale; }

private:
    SgPointer<SgNode> m_spRoot;
    CVeskSgSceneCameraList m_kCameras;
    SgPointer<SgProperty> m_spSceneProperty;
    VeskString m_kFileName;
    float m_fUnitScale = DEFAULT_UNIT_SCALE;
};

// Passed as an object name: the file's top-level object itself.
extern const VeskString VESK_ROOT_OBJECT_NAME;

// The path from the start of a walk down to the object being visited. A callback that clears the
// continue flag keeps the walk out of the object's children.
struct CVeskSgPathStack {
    bool m_bContinue = true;
    std::vector<SgAVObject*> m_kObjects;
};
using CVeskSgWalkCallback = void (*)(SgAVObject* pkObject, void* pvUserData, CVeskSgPathStack* pkStack);
void WalkSceneTree(SgAVObject* pkObject, CVeskSgWalkCallback pfnCallback, void* pvUserData, CVeskSgPathStack* pkStack);

// Name searches compare case-sensitively when bCaseSensitive is set. No references are added.
SgObject* FindObjectByName(SgObject* pkObject, const char* pcName, bool bCaseSensitive);
// As FindObjectByName; an object that cannot be named gives null.
SgObject* FindNamedObject(SgObject* pkObject, const char* pcName, bool bCaseSensitive);
// Every match of the subtree, the object before its children.
void CollectObjectsByName(SgObject* pkObject, const char* pcName, std::vector<SgPointer<SgObject>>& kFound,
                          bool bCaseSensitive);
// The first object of that exact name when it is a node; null when it is anything else.
SgNode* FindNodeByName(SgObject* pkObject, const char* pcName);
// The named node of the file (any letter case), attached to the parent when one is given and
// updated; on any miss false and the out pointer is unchanged.
bool LoadNamedNode(const char* pcFileName, SgNode* pkParent, const char* pcObjectName, SgPointer<SgNode>& spNode);
// A node handed out by a loader: attached to the parent when one is given, then its effects,
// properties and transforms updated.
void AttachLoadedNode(SgNode* pkNode, SgNode* pkParent);

// The parent's child array lets the object go (without updating the parent); false without parent.
bool DetachFromParent(SgAVObject* pkObject);
// Every property of the source goes onto the destination too; returns how many.
int CopyProperties(SgAVObject* pkFrom, SgAVObject* pkTo);
// A clone whose objects keep their names exactly.
SgPointer<SgObject> CloneObject(SgObject* pkObject);
