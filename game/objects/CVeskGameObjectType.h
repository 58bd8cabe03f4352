#pragma once
// The registered kind of a game object: a level's registry maps the type's name to it, and it
// creates objects from the INI text of scene nodes. Every creatable kind comes as an object class
// and a type class named with the suffix Type.
#include <cstdint>

#include "Libraries/vesksupport2/CVeskArray.h"
#include "Libraries/vesksupport2/CVeskObject.h"
#include "Libraries/vesksupport2/CVeskObjectRef.h"
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "Libraries/vesksupport2/CVeskSortedArray.h"
#include "Libraries/vesksupport2/VeskString.h"
#include "game/objects/CVeskGameObjectDescription.h"

class CVeskGameLevel;
class CVeskGameObject;
class CVeskIniFile;
class SgAVObject;
struct CVeskGameFrameInfo;

class CVeskGameObjectType : public CVeskObjectVirtualNoCopy {
public:
    explicit CVeskGameObjectType(const VeskString& kName);
    ~CVeskGameObjectType() override;

    // The new object, not yet added to a level, or null. The base creates nothing.
    virtual CVeskGameObject* CreateObject(CVeskGameObjectDescription kDescription);
    // Run when the level starts; types read the application from the information.
    virtual void Initialize(const CVeskGameFrameInfo& kInfo);
    // Run once after all objects of the level were created.
    virtual void OnObjectsCreated(const CVeskGameFrameInfo& kInfo);
    // Writes the type's keys with their defaults into the file.
    virtual void DescribeSettings(CVeskIniFile* pkIni);
    // Run every frame while the per-frame flag is set.
    virtual void Update(const CVeskGameFrameInfo& kInfo);
    // An object of the type's class under the name; the base has none.
    virtual CVeskGameObject* NewInstance(const VeskString& kName);
    // Whether objects of this type play the time controllers of their node's subtree themselves,
    // so that an animation effect above leaves that subtree to them.
    virtual bool OwnsNodeAnimation(SgAVObject* pkNode) const;

    // NewInstance named after the node ("<node name>_<created count>", or the format given, which
    // takes the same two values) and bound to it in the visibility mode; null without a node.
    CVeskGameObject* NewInstanceForNode(SgAVObject* pkNode, int iVizMode, const char* pcNameFormat = "%s_%d");
    // Takes the nodes of the object's subtree whose [Physics] "RemoveGraphics" says so out of the
    // scene; when that is the object's node itself, the object lets go of it. The node's parsed
    // text, when given, decides for the node itself (see RemoveGraphics).
    static void RemoveObjectGraphics(CVeskGameObject* pkObject, bool bRemoveByDefault,
                                     const CVeskIniFile* pkNodeIni = nullptr);

    // CreateObject with a copy of the description.
    CVeskGameObject* CreateFromDescription(const CVeskGameObjectDescription& kDescription);
    void SetNeedsUpdate(bool bNeedsUpdate) { m_bNeedsUpdate = bNeedsUpdate; }
    bool NeedsUpdate() const { return m_bNeedsUpdate; }

    const VeskString& GetName() const { return m_kName; }
    int32_t GetCreatedCount() const { return m_iCreatedCount; }
    int32_t GetDestroyedCount() const { return m_iDestroyedCount; }
    void CountCreated() { ++m_iCreatedCount; }
    void CountDestroyed() { ++m_iDestroyedCount; }
    CVeskGameLevel* GetLevel() const { return m_pkLevel; }
    void SetLevel(CVeskGameLevel* pkLevel) { m_pkLevel = pkLevel; }
    CVeskArray<CVeskObjectRef>& GetInstances() { return m_kInstances; }

    // Keeps a shared INI file its objects were read from referenced, so that the INI cache's purge
    // keeps it: entered once, however often it is named; null is ignored.
    void AddExternalIni(CVeskIniFile* pkIni);
    int GetExternalIniCount() const { return m_kExternalInis.GetCount(); }
    CVeskIniFile* GetExternalIni(int iIndex) const { return m_kExternalInis[iIndex].Get(); }

private:
    VeskString m_kName;
    int32_t m_iCreatedCount = 0;
    int32_t m_iDestroyedCount = 0;
    bool m_bNeedsUpdate = false;
    CVeskArray<CVeskObjectRef> m_kInstances;
    CVeskGameLevel* m_pkLevel = nullptr;
    // Sorted by address, without duplicates.
    CVeskSortedArray<CVeskRCPtr<CVeskIniFile>> m_kExternalInis;
};
