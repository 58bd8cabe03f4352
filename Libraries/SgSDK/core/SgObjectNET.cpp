/*
 * The named object: its name, its extra-data and controller chains, and how the chains take part
 * in saving, loading, comparing, debugging output and cloning. Each chain is walked through
 * GetNext from its head member. Loading is split: LoadBinary reads the name and two link ids, and
 * LinkObject later turns them into the extra-data head and the controller head in that order,
 * matching what SaveBinary writes. Cloning goes through CopyMembers and then ProcessClone, which
 * hands the second pass to the controller chain.
 */
#include "Libraries/SgSDK/core/SgObjectNET.h"

#include <cstring>

#include "Libraries/SgSDK/core/SgExtraData.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgTimeController.h"
#include "Libraries/SgSDK/core/SgViewerString.h"

SG_IMPLEMENT_RTTI(SgObjectNET, SgObject);

SgObjectNET::SgObjectNET() = default;

SgObjectNET::~SgObjectNET() {
    SgFreeCString(m_pName);
    SgExtraData::ReleaseChain(m_spExtraData);
    SgTimeController::ReleaseChain(m_spControllers);
}

void SgObjectNET::SetName(const char* pcName) {
    // The new copy is made first: the argument may be the current name.
    char* pcCopy = SgCopyCString(pcName);
    SgFreeCString(m_pName);
    m_pName = pcCopy;
}

void SgObjectNET::AddExtraData(SgExtraData* pkExtraData) {
    if (!pkExtraData) return;
    // The old head is linked behind the new record before the head moves, so it holds a reference
    // throughout and is never released in between.
    pkExtraData->SetNext(m_spExtraData);
    m_spExtraData = pkExtraData;
}

void SgObjectNET::RemoveExtraData(SgExtraData* pkExtraData) {
    if (!pkExtraData || !m_spExtraData) return;
    // Held across the unlinking, so that the chain's reference is released exactly once.
    const SgPointer<SgExtraData> spKeep = pkExtraData;
    if (m_spExtraData == pkExtraData) {
        m_spExtraData = pkExtraData->GetNext();
    } else {
        SgExtraData* pkPrevious = m_spExtraData;
        while (pkPrevious->GetNext() && pkPrevious->GetNext() != pkExtraData) pkPrevious = pkPrevious->GetNext();
        // The end was reached without finding the record, so the chain is left unchanged.
        if (!pkPrevious->GetNext()) return;
        pkPrevious->SetNext(pkExtraData->GetNext());
    }
    // The removed record is cut off from its old successor, which the head or the predecessor now
    // holds.
    pkExtraData->SetNext(nullptr);
}

SgTimeController* SgObjectNET::GetControllerByType(const SgRuntimeType* pkType) const {
    for (SgTimeController* pkController = m_spControllers; pkController; pkController = pkController->GetNext()) {
        // Chain order decides: of two matching controllers, the one nearer the head is returned.
        if (pkController->IsKindOf(pkType)) return pkController;
    }
    return nullptr;
}

SgPointer<SgTimeController> SgObjectNET::RemoveController(SgTimeController* pkController) {
    if (!pkController || !m_spControllers) return nullptr;
    // Taken before unlinking, so the controller stays alive when the head or predecessor lets go
    // of it; this reference goes to the caller.
    SgPointer<SgTimeController> spRemoved = pkController;
    if (m_spControllers == pkController) {
        m_spControllers = pkController->GetNext();
    } else {
        SgTimeController* pkPrevious = m_spControllers;
        while (pkPrevious->GetNext() && pkPrevious->GetNext() != pkController) pkPrevious = pkPrevious->GetNext();
        if (!pkPrevious->GetNext()) return nullptr;
        pkPrevious->SetNext(pkController->GetNext());
    }
    pkController->SetNext(nullptr);
    return spRemoved;
}

void SgObjectNET::LoadBinary(SgStream& kStream) {
    SgObject::LoadBinary(kStream);
    m_pName = kStream.LoadCString();
    // The extra-data head's link id comes first, then the controller head's; LinkObject takes them
    // in this same order.
    kStream.ReadLinkID();
    kStream.ReadLinkID();
}

void SgObjectNET::LinkObject(SgStream& kStream) {
    SgObject::LinkObject(kStream);
    m_spExtraData = kStream.GetObjectFromLinkID<SgExtraData>();
    m_spControllers = SgTimeController::LinkChainLink(kStream);
}

bool SgObjectNET::RegisterStreamables(SgStream& kStream) {
    // An object that is already registered stops here, so shared or looping references are entered
    // only once.
    if (!SgObject::RegisterStreamables(kStream)) return false;
    if (m_spExtraData) m_spExtraData->RegisterStreamables(kStream);
    if (m_spControllers) m_spControllers->RegisterStreamables(kStream);
    return true;
}

void SgObjectNET::SaveBinary(SgStream& kStream) {
    SgObject::SaveBinary(kStream);
    // Same order as LoadBinary reads: name, extra-data link, controller link.
    kStream.SaveCString(m_pName);
    kStream.SaveLinkID(m_spExtraData);
    kStream.SaveLinkID(m_spControllers);
}

bool SgObjectNET::IsEqual(const SgObject* pkObject) const {
    if (!SgObject::IsEqual(pkObject)) return false;
    const SgObjectNET* pkOther = SgDynamicCast<SgObjectNET>(pkObject);
    if (!pkOther) return false;
    // Names match when both are null or both hold the same text.
    if ((m_pName == nullptr) != (pkOther->m_pName == nullptr)) return false;
    if (m_pName && strcmp(m_pName, pkOther->m_pName) != 0) return false;

    const SgExtraData* pkExtra = m_spExtraData;
    const SgExtraData* pkOtherExtra = pkOther->m_spExtraData;
    for (; pkExtra && pkOtherExtra; pkExtra = pkExtra->GetNext(), pkOtherExtra = pkOtherExtra->GetNext()) {
        if (!pkExtra->IsEqual(pkOtherExtra)) return false;
    }
    // Chains of unequal length differ: with chains A,B and A, the loop ends with B left over, so
    // the objects are unequal.
    if (pkExtra || pkOtherExtra) return false;

    const SgTimeController* pkController = m_spControllers;
    const SgTimeController* pkOtherController = pkOther->m_spControllers;
    for (; pkController && pkOtherController;
         pkController = pkController->GetNext(), pkOtherController = pkOtherController->GetNext()) {
        if (!pkController->IsEqual(pkOtherController)) return false;
    }
    return !pkController && !pkOtherController;
}

void SgObjectNET::GetViewerStrings(SgTArray<char*>& kStrings) const {
    SgObject::GetViewerStrings(kStrings);
    // The title follows the base lines, so each class's lines are grouped under its own title.
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
    kStrings.Add(m_pName ? SgViewerFormat("%s = %s", "m_pName", m_pName) : SgViewerFormat("%s = NULL", "m_pName"));
    for (const SgExtraData* pkExtra = m_spExtraData; pkExtra; pkExtra = pkExtra->GetNext()) {
        pkExtra->GetViewerStrings(kStrings);
    }
    for (const SgTimeController* pkController = m_spControllers; pkController; pkController = pkController->GetNext()) {
        pkController->GetViewerStrings(kStrings);
    }
}

void SgObjectNET::ProcessClone() {
    SgObject::ProcessClone();
    // Only the controller chain gets the second pass; extra-data clones are not revisited.
    if (m_spControllers) m_spControllers->ProcessClone();
}

void SgObjectNET::CopyMembers(SgObjectNET* pkClone) {
    // Registered before anything else is copied, so the clones made below can already look up this
    // object's clone.
    RegisterClone(this, pkClone);

    if (m_pName) {
        switch (GetNameCopyMode()) {
            case NAME_COPY_EXACT:
                pkClone->SetName(m_pName);
                break;
            case NAME_COPY_SUFFIX: {
                // Example: the name box with suffix 1 needs 3 + 2 bytes, holding box1 and its
                // terminator.
                const size_t uiLength = strlen(m_pName);
                char* pcName = static_cast<char*>(VeskMem::AllocObject(uiLength + 2));
                if (pcName) {
                    memcpy(pcName, m_pName, uiLength);
                    pcName[uiLength] = GetNameCopySuffix();
                    pcName[uiLength + 1] = '\0';
                }
                SgFreeCString(pkClone->m_pName);
                pkClone->m_pName = pcName;
                break;
            }
            // NAME_COPY_NONE leaves the clone's name as it already was.
            default:
                break;
        }
    }

    for (SgExtraData* pkExtra = m_spExtraData; pkExtra; pkExtra = pkExtra->GetNext()) {
        SgExtraData* pkExtraClone = static_cast<SgExtraData*>(pkExtra->CreateClone());
        // A record whose class cannot be copied would be linked into both chains.
        if (!pkExtraClone || pkExtraClone == pkExtra) continue;
        // Each copy is pushed on the front, so source chain A,B yields clone chain B',A'.
        pkExtraClone->SetNext(pkClone->m_spExtraData);
        pkClone->m_spExtraData = pkExtraClone;
    }

    if (m_spControllers) pkClone->m_spControllers = static_cast<SgTimeController*>(m_spControllers->CreateClone());
}
