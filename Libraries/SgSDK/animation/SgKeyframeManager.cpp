/*
 * Holds named sequences in a string map and moves them between scene files, clone trees and the
 * target's subtree. Reading takes two passes. LoadSequenceList reads the record: it loads external
 * sequence files at once, builds old-form embedded sequences in m_kPendingSequences, or counts
 * newer linked ones in m_uiLinkedSequences. LinkObject then resolves the link ids in the order
 * they were read and hands each sequence to AddSequence, and PostLinkObject binds them all.
 * AddSequence is where ownership is set and where a sequence of the same name is replaced.
 */
#include "Libraries/SgSDK/animation/SgKeyframeManager.h"

#include "Libraries/SgSDK/animation/SgSequenceLoadState.h"
#include "Libraries/SgSDK/core/SgAVObject.h"
#include "Libraries/SgSDK/core/SgStream.h"

SG_IMPLEMENT_RTTI(SgKeyframeManager, SgTimeController);

namespace {

using SequenceMap = SgTStringMap<SgPointer<SgSequence>>;

// Calls the function for every sequence of the map, in map order.
template <class F>
void ForEachSequence(const SequenceMap& kMap, F&& fnVisit) {
    // GetNext advances pos and fills in the key and the pointer; null entries are skipped, so a
    // visitor never sees a null sequence.
    for (SequenceMap::Position pos = kMap.GetFirstPos(); pos;) {
        const char* pcKey = nullptr;
        SgPointer<SgSequence> spSequence;
        kMap.GetNext(pos, pcKey, spSequence);
        if (spSequence) fnVisit(pcKey, spSequence.Get());
    }
}

// The smallest record of one sequence: its external flag and a string length.
constexpr size_t MIN_SEQUENCE_RECORD_SIZE = 5;

}  // namespace

SgKeyframeManager::SgKeyframeManager() = default;

SgKeyframeManager::~SgKeyframeManager() {
    // Sequences held elsewhere must not keep pointing at a manager that is gone.
    ForEachSequence(m_kSequences, [this](const char*, SgSequence* pkSequence) {
        if (pkSequence->GetOwner() == this) pkSequence->SetOwner(nullptr);
    });
}

SgObject* SgKeyframeManager::CreateObject() { return new SgKeyframeManager; }

SgSequence* SgKeyframeManager::GetSequence(const char* pcName) const {
    SgPointer<SgSequence> spSequence;
    // A null name is looked up as the empty string, which is how AddSequence stores a nameless
    // sequence, so both use the same key.
    m_kSequences.GetAt(pcName ? pcName : "", spSequence);
    return spSequence;
}

bool SgKeyframeManager::AddSequence(SgSequence* pkSequence, bool bBind) {
    // A sequence with any owner, this manager included, is refused, so adding the same sequence a
    // second time returns false.
    if (!pkSequence || pkSequence->GetOwner()) return false;
    pkSequence->SetOwner(this);
    if (bBind) {
        // Without an SgAVObject target the bind flag has no effect, and the sequence is stored
        // unbound.
        if (SgAVObject* pkRoot = SgDynamicCast<SgAVObject>(m_pTarget)) {
            unsigned int uiIndex = 0;
            if (!pkSequence->BindTargets(pkRoot, uiIndex)) return false;
        }
    }
    const char* pcName = pkSequence->GetName();
    // The sequence it replaces is no longer this manager's, wherever else it lives on.
    SgSequence* pkReplaced = GetSequence(pcName);
    // The identity check keeps ownership when this very sequence is already stored under the name;
    // only a different sequence owned here is released.
    if (pkReplaced && pkReplaced != pkSequence && pkReplaced->GetOwner() == this) pkReplaced->SetOwner(nullptr);
    m_kSequences.SetAt(pcName ? pcName : "", pkSequence);
    return true;
}

bool SgKeyframeManager::LoadSequence(const char* pcFileName, const char* pcSequenceName, unsigned int uiIndex,
                                     bool bBind) {
    const SgPointer<SgSequence> spSequence = SgSequence::LoadFromFile(pcFileName, uiIndex, pcSequenceName);
    if (!spSequence) return false;
    // When a name is given, the loaded sequence is stored under that name instead of the one it
    // had in the file. The file name and index are kept so that SaveSequenceList writes it as
    // external again.
    if (pcSequenceName) spSequence->SetName(pcSequenceName);
    spSequence->SetFileName(pcFileName);
    spSequence->SetIndex(uiIndex);
    return AddSequence(spSequence, bBind);
}

void SgKeyframeManager::BindAll() {
    SgAVObject* pkRoot = SgDynamicCast<SgAVObject>(m_pTarget);
    // Binding needs an SgAVObject target; without one nothing is bound and nothing is reported.
    if (!pkRoot) return;
    ForEachSequence(m_kSequences, [pkRoot](const char*, SgSequence* pkSequence) {
        unsigned int uiIndex = 0;
        // The result of each binding is ignored, so one sequence that fails to bind does not stop
        // the others.
        pkSequence->BindTargets(pkRoot, uiIndex);
    });
}

// ---- Controller operations

void SgKeyframeManager::Start(float) {}

bool SgKeyframeManager::Stop() { return false; }

void SgKeyframeManager::Update(float) {}

bool SgKeyframeManager::IsTargetTypeValid() const { return SgDynamicCast<SgAVObject>(m_pTarget) != nullptr; }

void SgKeyframeManager::UnusedOperation1() {}

void SgKeyframeManager::UnusedOperation2() {}

const SgRuntimeType* SgKeyframeManager::GetTargetType() const { return &SgAVObject::ms_RTTI; }

// ---- Cloning and comparing

SgObject* SgKeyframeManager::CreateClone() {
    SgKeyframeManager* pkClone = new SgKeyframeManager;
    if (!pkClone) return nullptr;
    CopyMembers(pkClone);
    ForEachSequence(m_kSequences, [pkClone](const char*, SgSequence* pkSequence) {
        const SgPointer<SgSequence> spSequenceClone = static_cast<SgSequence*>(pkSequence->CreateClone());
        pkClone->AddSequence(spSequenceClone, false);
    });
    return pkClone;
}

void SgKeyframeManager::ProcessClone() {
    SgTimeController::ProcessClone();
    // BindAll runs on the clone and uses the clone's own target, not this manager's.
    if (SgKeyframeManager* pkClone = SgDynamicCast<SgKeyframeManager>(LookupClone(this))) pkClone->BindAll();
}

bool SgKeyframeManager::IsEqual(const SgObject* pkObject) const {
    if (!SgTimeController::IsEqual(pkObject)) return false;
    const SgKeyframeManager* pkOther = SgDynamicCast<SgKeyframeManager>(pkObject);
    // Comparing counts first matters because the lookup below only goes from this map to the
    // other. With unique names, equal counts plus every name found shows that the other has no
    // extra sequences.
    if (!pkOther || GetSequenceCount() != pkOther->GetSequenceCount()) return false;
    // By name, not by position: names sharing a bucket come back from a file in reverse order.
    bool bEqual = true;
    ForEachSequence(m_kSequences, [&](const char* pcKey, const SgSequence* pkSequence) {
        const SgSequence* pkOtherSequence = pkOther->GetSequence(pcKey);
        // After the first mismatch the rest of the visit does nothing, since ForEachSequence
        // cannot stop early.
        if (bEqual && (!pkOtherSequence || !pkSequence->IsEqual(pkOtherSequence))) bEqual = false;
    });
    return bEqual;
}

// ---- Stream

void SgKeyframeManager::LoadBinary(SgStream& kStream) {
    SgTimeController::LoadBinary(kStream);
    // The file version picks between the two record layouts that LoadSequenceList reads.
    LoadSequenceList(kStream, kStream.GetFileVersion() < SgSequence::SEQUENCE_RECORD_VERSION);
}

void SgKeyframeManager::LoadSequenceList(SgStream& kStream, bool bOldRecord) {
    const unsigned int uiCount = kStream.ReadU32();
    // Returns without reading when the count cannot fit in the bytes that remain at 5 bytes per
    // sequence. For example, a count of 1000 needs 5000 bytes, so it is refused when only 100 are
    // left.
    if (!kStream.CheckRemaining(uiCount, MIN_SEQUENCE_RECORD_SIZE)) return;
    // Sequence files that name this file again are refused.
    const SgSequenceLoadState::SceneScope kScene(kStream.GetFileName());
    // Both pending stores start over, so a second load of the same object links nothing left over
    // from the first.
    m_kPendingSequences.RemoveAll();
    m_uiLinkedSequences = 0;

    for (unsigned int i = 0; i < uiCount && !kStream.HasReadFault(); ++i) {
        const bool bExternal = kStream.ReadU8() != 0;
        // Every old record and every external record carries a name. A new embedded record has
        // none: its name is inside the linked SgSequence.
        char* pcName = bOldRecord || bExternal ? kStream.LoadCString() : nullptr;
        if (bExternal) {
            char* pcFileName = kStream.LoadCString();
            const unsigned int uiIndex = kStream.ReadU32();
            // After a read fault the file load is skipped, so a half-read file name is never
            // opened.
            if (!kStream.HasReadFault()) LoadSequence(pcFileName, pcName, uiIndex, false);
            SgFreeCString(pcFileName);
        } else if (bOldRecord) {
            SgPointer<SgSequence> spSequence = new SgSequence(SgSequence::ARRAY_SIZE, SgSequence::ARRAY_SIZE);
            spSequence->m_pcName = pcName;
            // The sequence now owns the name. pcName is cleared so that the SgFreeCString at the
            // end of the loop does not free it.
            pcName = nullptr;
            spSequence->m_uiTimeControllerIndex = kStream.ReadU32();
            // LinkObject takes the linked objects in the order their ids are read here: the text
            // keys first, then one controller per object name.
            kStream.ReadLinkID();
            const unsigned int uiObjects = kStream.ReadU32();
            // Each object needs at least 8 bytes. A count that cannot fit ends the whole list, and
            // this partly built sequence is never added to the pending list.
            if (!kStream.CheckRemaining(uiObjects, 8)) break;
            for (unsigned int j = 0; j < uiObjects && !kStream.HasReadFault(); ++j) {
                char* pcObjectName = kStream.LoadCString();
                // A negative result means the name was not stored, so it is freed here and the
                // stream is marked damaged.
                if (spSequence->m_kObjectNames.SetAtGrow(j, pcObjectName) < 0) {
                    SgFreeCString(pcObjectName);
                    kStream.MarkDamaged();
                }
                kStream.ReadLinkID();
            }
            m_kPendingSequences.Add(spSequence);
        } else {
            // Only the id is read here. The sequence is an object of its own in the file and is
            // resolved by count in LinkObject.
            kStream.ReadLinkID();
            ++m_uiLinkedSequences;
        }
        // Frees the name of an external record; for embedded records pcName is null by this point.
        SgFreeCString(pcName);
    }
}

void SgKeyframeManager::LinkObject(SgStream& kStream) {
    SgTimeController::LinkObject(kStream);
    for (unsigned int i = 0; i < m_kPendingSequences.GetSize(); ++i) {
        SgSequence* pkSequence = m_kPendingSequences.GetAt(i);
        if (!pkSequence) continue;
        pkSequence->m_spTextKeys = kStream.GetObjectFromLinkID<SgTextKeyExtraData>();
        for (unsigned int j = 0; j < pkSequence->GetObjectCount(); ++j) {
            // Controllers fill the array in object order, one link id per object name read in
            // LoadSequenceList.
            pkSequence->m_kControllers.SetAtGrow(j, kStream.GetObjectFromLinkID<SgKeyframeController>());
        }
        AddSequence(pkSequence, false);
    }
    // Clearing the list leaves the map as the only holder of these sequences in this manager.
    m_kPendingSequences.RemoveAll();
    for (unsigned int i = 0; i < m_uiLinkedSequences; ++i) {
        // A null or refused linked sequence is dropped without notice, because AddSequence returns
        // false for it and the result is ignored.
        AddSequence(kStream.GetObjectFromLinkID<SgSequence>(), false);
    }
    m_uiLinkedSequences = 0;
}

bool SgKeyframeManager::PostLinkObject() {
    const bool bResult = SgTimeController::PostLinkObject();
    // The binding result does not change the value that is returned.
    BindAll();
    return bResult;
}

bool SgKeyframeManager::RegisterStreamables(SgStream& kStream) {
    if (!SgTimeController::RegisterStreamables(kStream)) return false;
    const bool bOldRecord = kStream.GetFileVersion() < SgSequence::SEQUENCE_RECORD_VERSION;
    ForEachSequence(m_kSequences, [&](const char*, SgSequence* pkSequence) {
        // A sequence with a file name is written as a reference and needs no registration.
        if (pkSequence->GetFileName()) return;
        if (!bOldRecord) {
            pkSequence->RegisterStreamables(kStream);
            return;
        }
        // Older files keep the embedded sequence inside this record: only what it links to.
        if (SgTextKeyExtraData* pkTextKeys = pkSequence->GetTextKeys()) pkTextKeys->RegisterStreamables(kStream);
        for (unsigned int i = 0; i < pkSequence->GetObjectCount(); ++i) {
            if (SgKeyframeController* pkController = pkSequence->GetController(i)) {
                pkController->RegisterStreamables(kStream);
            }
        }
    });
    // Failures to register a sequence are not passed on: true is returned once the base class
    // succeeds.
    return true;
}

void SgKeyframeManager::SaveBinary(SgStream& kStream) {
    SgTimeController::SaveBinary(kStream);
    SaveSequenceList(kStream, kStream.GetFileVersion() < SgSequence::SEQUENCE_RECORD_VERSION);
}

void SgKeyframeManager::SaveSequenceList(SgStream& kStream, bool bOldRecord) {
    // AddSequence never stores a null sequence, so this count equals the number of records that
    // ForEachSequence writes below.
    kStream.WriteU32(GetSequenceCount());
    ForEachSequence(m_kSequences, [&](const char*, SgSequence* pkSequence) {
        // External is decided by the file name alone, the same test RegisterStreamables uses, so a
        // sequence is never both registered and written as a reference.
        const bool bExternal = pkSequence->GetFileName() != nullptr;
        kStream.WriteU8(bExternal ? 1 : 0);
        if (bOldRecord || bExternal) kStream.SaveCString(pkSequence->GetName());
        if (bExternal) {
            kStream.SaveCString(pkSequence->GetFileName());
            kStream.WriteU32(pkSequence->GetIndex());
        } else if (bOldRecord) {
            // Fields follow the order in which LoadSequenceList reads an old embedded record.
            kStream.WriteU32(pkSequence->GetTimeControllerIndex());
            kStream.SaveLinkID(pkSequence->GetTextKeys());
            kStream.WriteU32(pkSequence->GetObjectCount());
            for (unsigned int i = 0; i < pkSequence->GetObjectCount(); ++i) {
                kStream.SaveCString(pkSequence->GetObjectName(i));
                kStream.SaveLinkID(pkSequence->GetController(i));
            }
        } else {
            kStream.SaveLinkID(pkSequence);
        }
    });
}
