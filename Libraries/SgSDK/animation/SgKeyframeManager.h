#pragma once
// The named sequences of an animated object, held by a time controller on the object's root. It
// reads them from its scene file, embedded or as references to sequence files, binds their object
// names to the objects under its target, and clones, compares and writes them with the scene.
// Nothing here activates a sequence: Start, Stop and Update change nothing, and the sequences'
// controllers are never attached to their targets.
//
// Record: the time controller's record, the sequence count, then per sequence an external flag
// (u8). Files from the sequence-record version on: external, the sequence name, the file name
// and the index in that file; embedded, the link id of an SgSequence. Older files: the sequence
// name; external, the file name and the index; embedded, the time controller index, the text
// keys' link id, the object count and per object its name and its controller's link id.
#include "Libraries/SgSDK/animation/SgSequence.h"
#include "Libraries/SgSDK/core/SgTStringMap.h"
#include "Libraries/SgSDK/core/SgTimeController.h"

class SgKeyframeManager : public SgTimeController {
    SG_DECLARE_RTTI
public:
    static constexpr unsigned int MAP_SIZE = 37;

    SgKeyframeManager();
    ~SgKeyframeManager() override;

    static SgObject* CreateObject();
    // Clones every sequence into the clone, unbound; ProcessClone binds them to the clone's target.
    SgObject* CreateClone() override;
    // External sequences load at once, unbound; a sequence file that cannot be loaded is left
    // out and the load goes on.
    void LoadBinary(SgStream& kStream) override;
    void LinkObject(SgStream& kStream) override;
    // Embedded sequences only: external ones stay in their own files.
    bool RegisterStreamables(SgStream& kStream) override;
    // A sequence with a file name is written as external, any other as embedded, in the record
    // form of the stream's file version.
    void SaveBinary(SgStream& kStream) override;
    // Equal sequence counts and, for each sequence, an equal one of the same name.
    bool IsEqual(const SgObject* pkObject) const override;
    void ProcessClone() override;
    // Binds every sequence to the target.
    bool PostLinkObject() override;

    void Start(float fTime) override;
    bool Stop() override;
    void Update(float fTime) override;
    bool ChangesTransform() const override { return true; }
    bool IsTargetTypeValid() const override;
    // Two operations of the controller interface that a manager leaves empty.
    virtual void UnusedOperation1();
    virtual void UnusedOperation2();
    // The class of object the manager animates: SgAVObject.
    virtual const SgRuntimeType* GetTargetType() const;

    // False when the sequence already has an owner. Otherwise the manager becomes its owner;
    // with the bind flag the sequence is bound from the target, and a failed binding gives false
    // (the owner stays set, the sequence is not stored). A sequence of the same name is replaced.
    bool AddSequence(SgSequence* pkSequence, bool bBind);
    // LoadFromFile, then the name (when given), the file name and the index are set and
    // AddSequence decides.
    bool LoadSequence(const char* pcFileName, const char* pcSequenceName, unsigned int uiIndex, bool bBind);

    unsigned int GetSequenceCount() const { return m_kSequences.GetCount(); }
    // Null when there is none of that name.
    SgSequence* GetSequence(const char* pcName) const;
    const SgTStringMap<SgPointer<SgSequence>>& GetSequences() const { return m_kSequences; }

private:
    // Every sequence bound from the target's subtree (when the target is an SgAVObject).
    void BindAll();
    void LoadSequenceList(SgStream& kStream, bool bOldRecord);
    void SaveSequenceList(SgStream& kStream, bool bOldRecord);

    SgTStringMap<SgPointer<SgSequence>> m_kSequences{MAP_SIZE, true, SG_STRINGMAP_EXACT};
    // Between the reading and the link pass: the embedded sequences of an old record, built as
    // far as the record goes, or the number of linked ones of a newer record.
    SgTArray<SgPointer<SgSequence>> m_kPendingSequences{1, SgSequence::ARRAY_SIZE};
    unsigned int m_uiLinkedSequences = 0;
};
