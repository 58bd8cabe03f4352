/*
 * Holds one animation's object names, keyframe controllers and bound targets in three arrays kept
 * parallel by index, so slot i of each describes the same object. A record is read in two steps:
 * LoadBinary stores the names and reads the link ids, and LinkObject later turns those ids into
 * the text keys and the controllers in the same order. Sequence files are read through
 * LoadFromFile, which guards against recursive loads with SgSequenceLoadState and builds the
 * sequence either from an SgSequence record or, for older files, from a stream helper object.
 * BindTargets then fills the target array by a depth-first walk of a scene.
 */
#include "Libraries/SgSDK/animation/SgSequence.h"

#include <cstring>

#include "Libraries/SgSDK/animation/SgSequenceLoadState.h"
#include "Libraries/SgSDK/animation/SgSequenceStreamHelper.h"
#include "Libraries/SgSDK/core/SgAVObject.h"
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgStreamState.h"
#include "Libraries/SgSDK/core/SgStringExtraData.h"

SG_IMPLEMENT_RTTI(SgSequence, SgObject);

namespace {

// Null equals only null; otherwise the texts are compared byte for byte.
bool SameText(const char* pcA, const char* pcB) {
    if (!pcA || !pcB) return !pcA && !pcB;
    return strcmp(pcA, pcB) == 0;
}

// A sequence file is read while another file may be loading: its failure must not become the
// error of that other load, which goes on.
class LastErrorKeeper {
public:
    // Takes a snapshot of the error code and text on construction and writes them back on
    // destruction, so any error set in between, including while the stream is torn down, is
    // undone.
    LastErrorKeeper() : m_kSaved(SgStreamState::Get()) {}
    ~LastErrorKeeper() {
        SgStreamState& kState = SgStreamState::Get();
        kState.m_iLastErrorCode = m_kSaved.m_iLastErrorCode;
        memcpy(kState.m_acLastErrorText, m_kSaved.m_acLastErrorText, sizeof kState.m_acLastErrorText);
    }
    LastErrorKeeper(const LastErrorKeeper&) = delete;
    LastErrorKeeper& operator=(const LastErrorKeeper&) = delete;

private:
    struct Saved {
        explicit Saved(const SgStreamState& kState) : m_iLastErrorCode(kState.m_iLastErrorCode) {
            memcpy(m_acLastErrorText, kState.m_acLastErrorText, sizeof m_acLastErrorText);
        }
        int m_iLastErrorCode;
        char m_acLastErrorText[SgStreamState::LAST_ERROR_TEXT_SIZE];
    } m_kSaved;
};

}  // namespace

SgSequence::SgSequence(unsigned int uiMaxSize, unsigned int uiGrowBy)
    : m_kObjectNames(uiMaxSize, uiGrowBy), m_kControllers(uiMaxSize, uiGrowBy), m_kTargets(uiMaxSize, uiGrowBy) {}

SgSequence::~SgSequence() {
    SgFreeCString(m_pcName);
    SgFreeCString(m_pcFileName);
    FreeObjectNames();
}

// Each name is a copy made by SgCopyCString, so it is freed before the array forgets the pointer.
void SgSequence::FreeObjectNames() {
    for (unsigned int i = 0; i < m_kObjectNames.GetSize(); ++i) SgFreeCString(m_kObjectNames.GetAt(i));
    m_kObjectNames.RemoveAll();
}

SgObject* SgSequence::CreateObject() { return new SgSequence; }

void SgSequence::SetName(const char* pcName) {
    // The copy is made before the old name is freed, so passing the current name back in, for
    // example GetName(), still works.
    char* pcCopy = SgCopyCString(pcName);
    SgFreeCString(m_pcName);
    m_pcName = pcCopy;
}

void SgSequence::SetFileName(const char* pcFileName) {
    char* pcCopy = SgCopyCString(pcFileName);
    SgFreeCString(m_pcFileName);
    m_pcFileName = pcCopy;
}

void SgSequence::AddObject(const char* pcName, SgKeyframeController* pkController) {
    const unsigned int uiIndex = m_kObjectNames.GetSize();
    char* pcCopy = SgCopyCString(pcName);
    // When the name cannot be stored, the controller is not added either, so the name and
    // controller arrays keep the same size and stay paired.
    if (m_kObjectNames.SetAtGrow(uiIndex, pcCopy) < 0) {
        SgFreeCString(pcCopy);
        return;
    }
    m_kControllers.SetAtGrow(uiIndex, pkController);
}

// ---- Cloning and comparing

SgObject* SgSequence::CreateClone() {
    // An array with nothing allocated would give a size of 0, so the clone starts with room for at
    // least one entry.
    SgSequence* pkClone = new SgSequence(m_kObjectNames.GetAllocatedSize() ? m_kObjectNames.GetAllocatedSize() : 1,
                                         m_kObjectNames.GetGrowBy());
    if (!pkClone) return nullptr;
    RegisterClone(this, pkClone);

    if (m_pcName && GetNameCopyMode() == NAME_COPY_SUFFIX) {
        const size_t uiLength = strlen(m_pcName);
        // Allocates room for the name, one suffix character and the terminator; a four-letter name
        // takes 6 bytes.
        char* pcName = static_cast<char*>(VeskMem::AllocObject(uiLength + 2));
        if (pcName) {
            memcpy(pcName, m_pcName, uiLength);
            pcName[uiLength] = GetNameCopySuffix();
            pcName[uiLength + 1] = '\0';
        }
        pkClone->m_pcName = pcName;
    } else {
        // The name keys the owner's map, so a sequence keeps it even when objects lose theirs.
        pkClone->m_pcName = SgCopyCString(m_pcName);
    }
    pkClone->m_pcFileName = SgCopyCString(m_pcFileName);
    pkClone->m_uiIndex = m_uiIndex;
    // The text keys are shared, not cloned, and the owner and the targets are not carried over.
    pkClone->m_spTextKeys = m_spTextKeys;
    pkClone->m_uiTimeControllerIndex = m_uiTimeControllerIndex;

    // The controllers' own names and chains must match the sequence's names exactly.
    const NameCopyMode eMode = GetNameCopyMode();
    // The caller's mode is restored after the loop, so it holds again for whatever is cloned next.
    SetNameCopyMode(NAME_COPY_EXACT);
    for (unsigned int i = 0; i < m_kObjectNames.GetSize(); ++i) {
        SgKeyframeController* pkController = m_kControllers.GetAt(i);
        SgKeyframeController* pkControllerClone =
            pkController ? static_cast<SgKeyframeController*>(pkController->CreateClone()) : nullptr;
        // AddObject copies the name, so the clone owns its own strings.
        pkClone->AddObject(m_kObjectNames.GetAt(i), pkControllerClone);
    }
    SetNameCopyMode(eMode);
    return pkClone;
}

// Two absent text keys count as equal and one absent as different. Names are compared with
// SameText, and controllers pairwise in index order, where a null slot matches only a null slot.
// The targets and the owner take no part in the comparison.
bool SgSequence::IsEqual(const SgObject* pkObject) const {
    if (!SgObject::IsEqual(pkObject)) return false;
    const SgSequence* pkOther = SgDynamicCast<SgSequence>(pkObject);
    if (!pkOther) return false;
    if (!SameText(m_pcName, pkOther->m_pcName) || !SameText(m_pcFileName, pkOther->m_pcFileName)) return false;
    if (m_uiIndex != pkOther->m_uiIndex || m_uiTimeControllerIndex != pkOther->m_uiTimeControllerIndex) return false;
    if (m_spTextKeys || pkOther->m_spTextKeys) {
        if (!m_spTextKeys || !pkOther->m_spTextKeys || !m_spTextKeys->IsEqual(pkOther->m_spTextKeys)) return false;
    }
    if (GetObjectCount() != pkOther->GetObjectCount()) return false;
    for (unsigned int i = 0; i < GetObjectCount(); ++i) {
        if (!SameText(GetObjectName(i), pkOther->GetObjectName(i))) return false;
        const SgKeyframeController* pkController = GetController(i);
        const SgKeyframeController* pkOtherController = pkOther->GetController(i);
        if (!pkController || !pkOtherController) {
            if (pkController || pkOtherController) return false;
        } else if (!pkController->IsEqual(pkOtherController)) {
            return false;
        }
    }
    return true;
}

void SgSequence::GetViewerStrings(SgTArray<char*>& kStrings) const { SgObject::GetViewerStrings(kStrings); }

// ---- Stream

void SgSequence::LoadBinary(SgStream& kStream) {
    SgObject::LoadBinary(kStream);
    SgFreeCString(m_pcName);
    m_pcName = kStream.LoadCString();
    m_uiTimeControllerIndex = kStream.ReadU32();
    // The text keys' link id is read here and resolved first in LinkObject, ahead of the
    // controllers' ids in object order.
    kStream.ReadLinkID();
    const unsigned int uiCount = kStream.ReadU32();
    // Every object holds at least the length of its name and its controller's link id.
    if (!kStream.CheckRemaining(uiCount, 8)) return;
    FreeObjectNames();
    // Stops at the first read fault, and the names read up to then stay in the array.
    for (unsigned int i = 0; i < uiCount && !kStream.HasReadFault(); ++i) {
        char* pcName = kStream.LoadCString();
        if (m_kObjectNames.SetAtGrow(i, pcName) < 0) {
            SgFreeCString(pcName);
            kStream.MarkDamaged();
            return;
        }
        kStream.ReadLinkID();
    }
}

void SgSequence::LinkObject(SgStream& kStream) {
    SgObject::LinkObject(kStream);
    // Resolves the ids in the order LoadBinary read them: the text keys first, then one controller
    // per name.
    m_spTextKeys = kStream.GetObjectFromLinkID<SgTextKeyExtraData>();
    const unsigned int uiCount = m_kObjectNames.GetSize();
    m_kControllers.RemoveAll();
    // The controller array is grown only when the names outnumber the room it already has; SetAt
    // then writes each slot in place.
    if (uiCount > m_kControllers.GetAllocatedSize() && !m_kControllers.SetSize(uiCount)) {
        kStream.MarkDamaged();
        return;
    }
    for (unsigned int i = 0; i < uiCount; ++i) {
        m_kControllers.SetAt(i, kStream.GetObjectFromLinkID<SgKeyframeController>());
    }
}

// Registers the text keys and each non-null controller after the sequence itself, so they are
// saved along with it; a false from the base returns before either is registered.
bool SgSequence::RegisterStreamables(SgStream& kStream) {
    if (!SgObject::RegisterStreamables(kStream)) return false;
    if (m_spTextKeys) m_spTextKeys->RegisterStreamables(kStream);
    for (unsigned int i = 0; i < m_kControllers.GetSize(); ++i) {
        if (SgKeyframeController* pkController = m_kControllers.GetAt(i)) pkController->RegisterStreamables(kStream);
    }
    return true;
}

// The field order must mirror LoadBinary: name, time controller index, text keys' link id, count,
// then a name and a link id per object.
void SgSequence::SaveBinary(SgStream& kStream) {
    SgObject::SaveBinary(kStream);
    kStream.SaveCString(m_pcName);
    kStream.WriteU32(m_uiTimeControllerIndex);
    kStream.SaveLinkID(m_spTextKeys);
    kStream.WriteU32(GetObjectCount());
    for (unsigned int i = 0; i < GetObjectCount(); ++i) {
        kStream.SaveCString(GetObjectName(i));
        kStream.SaveLinkID(GetController(i));
    }
}

// ---- Sequence files

SgPointer<SgSequence> SgSequence::BuildFromStreamHelper(SgObject* pkObject, const char* pcNewName) {
    // For example, an extra data chain of text keys, "Spine", "Arm" with controllers A, B gives
    // the pairs (Spine, A) and (Arm, B), because each removal makes the next controller the head
    // of the helper's list.
    SgSequenceStreamHelper* pkHelper = SgDynamicCast<SgSequenceStreamHelper>(pkObject);
    if (!pkHelper) return nullptr;
    SgPointer<SgSequence> spSequence = new SgSequence(ARRAY_SIZE, ARRAY_SIZE);
    if (!spSequence) return nullptr;
    spSequence->SetName(pcNewName ? pcNewName : pkHelper->GetName());
    spSequence->m_uiTimeControllerIndex = 0;

    SgExtraData* pkExtra = pkHelper->GetExtraData();
    // Only the first entry of the chain is taken as the text keys; any later SgTextKeyExtraData
    // would become an object with a null name.
    if (SgTextKeyExtraData* pkTextKeys = SgDynamicCast<SgTextKeyExtraData>(pkExtra)) {
        spSequence->m_spTextKeys = pkTextKeys;
        pkExtra = pkTextKeys->GetNext();
        pkHelper->RemoveExtraData(pkTextKeys);
    }
    // Names and controllers pair up in chain order; a name without a keyframe controller keeps
    // an empty controller slot, so that the later pairs stay in step.
    while (pkExtra) {
        SgExtraData* pkNextExtra = pkExtra->GetNext();
        const SgStringExtraData* pkName = SgDynamicCast<SgStringExtraData>(pkExtra);
        SgPointer<SgTimeController> spController = pkHelper->GetControllers();
        SgKeyframeController* pkKeyframe = SgDynamicCast<SgKeyframeController>(spController.Get());
        spSequence->AddObject(pkName ? pkName->GetValue() : nullptr, pkKeyframe);
        if (spController) {
            // The controller is removed even when it is not a keyframe controller, so the next
            // pair still takes the next controller.
            pkHelper->RemoveController(spController);
            // Off the stream object, which goes with the reader.
            if (pkKeyframe) pkKeyframe->SetTarget(nullptr);
        }
        // The extra data is also taken off the helper, which is why its successor was saved
        // beforehand.
        pkHelper->RemoveExtraData(pkExtra);
        pkExtra = pkNextExtra;
    }
    return spSequence;
}

SgPointer<SgSequence> SgSequence::LoadFromFile(const char* pcFileName, unsigned int uiIndex, const char* pcNewName) {
    // A refused file, one already open or nested too deep, returns null before anything is read.
    // The scope is declared before the stream, so the file stays marked open until the reader and
    // its objects are destroyed.
    const SgSequenceLoadState::SequenceScope kScope(pcFileName);
    if (!kScope.Entered()) return nullptr;
    const LastErrorKeeper kKeepError;

    SgPointer<SgSequence> spSequence;
    SgStream kStream;
    // An index of 3 in a file with 3 top-level objects is past the last one and gives null.
    if (!kStream.Load(pcFileName) || uiIndex >= kStream.GetTopLevelObjectCount()) return nullptr;
    SgObject* pkObject = kStream.GetTopLevelObjectAt(uiIndex);
    if (kStream.GetFileVersion() < SEQUENCE_RECORD_VERSION) {
        spSequence = BuildFromStreamHelper(pkObject, pcNewName);
    } else {
        spSequence = SgDynamicCast<SgSequence>(pkObject);
        if (spSequence && pcNewName) spSequence->SetName(pcNewName);
    }
    if (!spSequence) return nullptr;

    // The file's other objects go with the reader: nothing of the sequence may point at them.
    spSequence->m_kTargets.RemoveAll();
    for (unsigned int i = 0; i < spSequence->m_kControllers.GetSize(); ++i) {
        if (SgKeyframeController* pkController = spSequence->m_kControllers.GetAt(i)) pkController->SetTarget(nullptr);
    }
    return spSequence;
}

// ---- Binding

bool SgSequence::BindTargets(SgAVObject* pkRoot, unsigned int& ruiIndex) {
    // Callers may bind across several roots by passing the index back in. Only a fresh start at 0
    // clears the earlier targets, and an index already at the count reports success without
    // walking the tree.
    if (ruiIndex == 0) m_kTargets.RemoveAll();
    if (ruiIndex >= GetObjectCount()) return true;
    return BindSubtree(pkRoot, ruiIndex);
}

// Take names Root, Arm and a tree Root with children Leg, Arm: Root binds index 0, Leg matches
// nothing, and Arm binds index 1, so the walk ends with true. With the names in the order Arm,
// Root, the Root node is skipped and Arm binds index 0, so the result is false with the index at
// 1.
bool SgSequence::BindSubtree(SgAVObject* pkObject, unsigned int& ruiIndex) {
    if (!pkObject) return false;
    const char* pcExpected = GetObjectName(ruiIndex);
    // Unnamed objects and null expected names never match.
    if (pcExpected && pkObject->GetName() && strcmp(pcExpected, pkObject->GetName()) == 0) {
        m_kTargets.SetAtGrow(ruiIndex, pkObject);
        // Returns as soon as the last name is bound, so the rest of the tree is not visited.
        if (++ruiIndex >= GetObjectCount()) return true;
    }
    if (const SgNode* pkNode = SgDynamicCast<SgNode>(pkObject)) {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); ++i) {
            // A true from any child ends the walk, while a false lets the next sibling carry on
            // from the advanced index.
            if (BindSubtree(pkNode->GetAt(i), ruiIndex)) return true;
        }
    }
    return false;
}
