/*
 * Default hooks of the root class and the deep-copy run. Clone makes a fresh clone map current in
 * the shared core state and lets CreateClone build the copy, while member copies record source and
 * clone pairs with RegisterClone. It then runs ProcessClone on the source, which finds clones with
 * LookupClone, and restores the earlier map. The name-copy mode and suffix that member copies read
 * live in the same core state.
 */
#include "Libraries/SgSDK/core/SgObject.h"

#include <cstring>

#include "Libraries/SgSDK/core/SgCloneMap.h"
#include "Libraries/SgSDK/core/SgCoreState.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "Libraries/SgSDK/core/SgViewerString.h"

constinit const SgRuntimeType SgObject::ms_RTTI("SgObject", nullptr);

SgObject::~SgObject() = default;

const SgRuntimeType* SgObject::GetRuntimeType() const { return &ms_RTTI; }

// A class that does not override this makes Clone hand back the source itself; CopyMembers skips
// such results.
SgObject* SgObject::CreateClone() { return this; }

void SgObject::LoadBinary(SgStream& kStream) { kStream.RegisterLoadedObject(this); }

void SgObject::LinkObject(SgStream&) {}

bool SgObject::RegisterStreamables(SgStream& kStream) { return kStream.RegisterSaveObject(this); }

// Every saved record begins with the class name of the most derived class.
void SgObject::SaveBinary(SgStream& kStream) { kStream.SaveCString(GetRuntimeType()->GetName()); }

bool SgObject::IsEqual(const SgObject* pkObject) const {
    if (!pkObject) return false;
    // Only the classes are compared here, by name; derived classes compare their own members. A
    // null argument is never equal.
    return strcmp(GetRuntimeType()->GetName(), pkObject->GetRuntimeType()->GetName()) == 0;
}

void SgObject::GetViewerStrings(SgTArray<char*>& kStrings) const {
    kStrings.Add(SgViewerTitle(ms_RTTI.GetName()));
    kStrings.Add(SgViewerString("this", static_cast<const void*>(this)));
    kStrings.Add(SgViewerString("m_uiRefCount", GetRefCount()));
}

void SgObject::ProcessClone() {}

bool SgObject::PostLinkObject() { return true; }

SgObject* SgObject::Clone() {
    // A run started from inside another run's member copy gets a map of its own, and the outer
    // run's map is current again afterwards.
    SgCoreState& kState = SgCoreState::Get();
    SgCloneMap* pkOuterMap = kState.m_pkCloneMap;
    SgCloneMap kMap;
    // The map is a local of this call, so it must not stay current once Clone returns.
    kState.m_pkCloneMap = &kMap;
    SgObject* pkClone = CreateClone();
    // Runs after the whole copy exists, so every source in the tree already has its clone
    // registered.
    ProcessClone();
    kState.m_pkCloneMap = pkOuterMap;
    return pkClone;
}

void SgObject::RegisterClone(const SgObject* pkSource, SgObject* pkClone) {
    SgCloneMap* pkMap = SgCoreState::Get().m_pkCloneMap;
    // Outside a cloning run there is no map, and the pair is dropped.
    if (pkMap) pkMap->SetAt(pkSource, pkClone);
}

SgObject* SgObject::LookupClone(const SgObject* pkSource) {
    SgCloneMap* pkMap = SgCoreState::Get().m_pkCloneMap;
    SgObject* pkClone = nullptr;
    if (pkMap && pkSource) pkMap->GetAt(pkSource, pkClone);
    return pkClone;
}

SgObject::NameCopyMode SgObject::GetNameCopyMode() {
    return static_cast<NameCopyMode>(SgCoreState::Get().m_iNameCopyMode);
}

void SgObject::SetNameCopyMode(NameCopyMode eMode) { SgCoreState::Get().m_iNameCopyMode = eMode; }

char SgObject::GetNameCopySuffix() { return SgCoreState::Get().m_cNameCopySuffix; }

void SgObject::SetNameCopySuffix(char cSuffix) { SgCoreState::Get().m_cNameCopySuffix = cSuffix; }
