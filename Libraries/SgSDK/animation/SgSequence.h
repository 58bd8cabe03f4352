#pragma once
// One named animation: a keyframe controller per animated object, with the objects' names, and
// optional text keys marking moments in it. A keyframe manager owns its sequences and binds the
// names to the objects of its scene (the targets); sequences come from scene files, embedded or
// as separate sequence files.
//
// Record: the object record, the name, the time controller index, the text keys' link id, the
// object count, then per object its name and its keyframe controller's link id.
#include "Libraries/SgSDK/animation/SgKeyframeController.h"
#include "Libraries/SgSDK/animation/SgTextKeyExtraData.h"
#include "Libraries/SgSDK/core/SgObject.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/core/SgVersion.h"

class SgAVObject;
class SgKeyframeManager;

class SgSequence : public SgObject {
    SG_DECLARE_RTTI
public:
    // From this file version on, files keep sequences as SgSequence records; older ones carry
    // them as SgSequenceStreamHelper objects or inside the keyframe manager's record.
    static constexpr unsigned int SEQUENCE_RECORD_VERSION = SgMakeVersion(4, 1, 0, 3);
    static constexpr unsigned int ARRAY_SIZE = 12;

    explicit SgSequence(unsigned int uiMaxSize = ARRAY_SIZE, unsigned int uiGrowBy = ARRAY_SIZE);
    ~SgSequence() override;

    static SgObject* CreateObject();
    // Shares the text keys; the controllers are cloned with their names copied exactly. The
    // targets are left for the owner to bind again.
    SgObject* CreateClone() override;
    void LoadBinary(SgStream& kStream) override;
    // The text keys must be SgTextKeyExtraData and the controllers SgKeyframeController; another
    // class marks the file damaged.
    void LinkObject(SgStream& kStream) override;
    bool RegisterStreamables(SgStream& kStream) override;
    void SaveBinary(SgStream& kStream) override;
    bool IsEqual(const SgObject* pkObject) const override;
    void GetViewerStrings(SgTArray<char*>& kStrings) const override;

    // The sequence at the index among the file's top-level objects, or null: an index past them,
    // an object of another class, or a file that cannot be read (or is already being read, or
    // nested too deep) give null. A new name, when given, replaces the sequence's own. The
    // file's other objects go with the reader. Loading leaves the last load error of the scene
    // file being read, if any, as it was.
    static SgPointer<SgSequence> LoadFromFile(const char* pcFileName, unsigned int uiIndex, const char* pcNewName);

    // Depth first from the root: each object named exactly like the next expected object becomes
    // its target. True once every object has one; only the next expected name is compared, so
    // the objects must appear in the order of the names. Binding from index 0 forgets the old
    // targets first.
    bool BindTargets(SgAVObject* pkRoot, unsigned int& ruiIndex);

    // Copies; null clears.
    void SetName(const char* pcName);
    const char* GetName() const { return m_pcName; }
    void SetFileName(const char* pcFileName);
    const char* GetFileName() const { return m_pcFileName; }
    unsigned int GetIndex() const { return m_uiIndex; }
    void SetIndex(unsigned int uiIndex) { m_uiIndex = uiIndex; }
    unsigned int GetTimeControllerIndex() const { return m_uiTimeControllerIndex; }
    void SetTimeControllerIndex(unsigned int uiIndex) { m_uiTimeControllerIndex = uiIndex; }
    SgTextKeyExtraData* GetTextKeys() const { return m_spTextKeys; }
    void SetTextKeys(SgTextKeyExtraData* pkTextKeys) { m_spTextKeys = pkTextKeys; }

    unsigned int GetObjectCount() const { return m_kObjectNames.GetSize(); }
    // Null past the last object.
    const char* GetObjectName(unsigned int uiIndex) const { return m_kObjectNames.GetAt(uiIndex); }
    SgKeyframeController* GetController(unsigned int uiIndex) const { return m_kControllers.GetAt(uiIndex); }
    SgAVObject* GetTarget(unsigned int uiIndex) const { return m_kTargets.GetAt(uiIndex); }
    // Appends a copy of the name and the controller (either may be null).
    void AddObject(const char* pcName, SgKeyframeController* pkController);

    SgKeyframeManager* GetOwner() const { return m_pkOwner; }
    void SetOwner(SgKeyframeManager* pkOwner) { m_pkOwner = pkOwner; }

private:
    friend class SgKeyframeManager;

    // Builds a sequence from the root object of an old-style file, taking its text keys, names
    // and controllers from it.
    static SgPointer<SgSequence> BuildFromStreamHelper(SgObject* pkObject, const char* pcNewName);
    bool BindSubtree(SgAVObject* pkObject, unsigned int& ruiIndex);
    void FreeObjectNames();

    char* m_pcName = nullptr;
    char* m_pcFileName = nullptr;
    unsigned int m_uiIndex = 0;
    SgTArray<char*> m_kObjectNames;
    SgTArray<SgPointer<SgKeyframeController>> m_kControllers;
    SgTArray<SgAVObject*> m_kTargets;
    SgPointer<SgTextKeyExtraData> m_spTextKeys;
    unsigned int m_uiTimeControllerIndex = 0;
    SgKeyframeManager* m_pkOwner = nullptr;
};
