/*
 * Hands out node clones of objects read from scene files. Without caching, each request loads the
 * object anew. Otherwise the first request for a given file, object name and key loads a master
 * node and stores it, and every request returns a fresh clone of it attached under the parent.
 * With kept streams, each file's stream stays loaded for the cache's lifetime and masters are
 * looked up in it instead of reading the file again.
 */
#include "shell/CVeskSgGeometryCache.h"

#include <cstring>

#include "Libraries/vesksupport2/VeskStringHelpers.h"
#include "shell/CVeskSgObjectIterator.h"
#include "shell/CVeskSgScene.h"

namespace {

// A null name compares as the empty string.
bool SameNoCase(const VeskString& kA, const char* pcB) { return StrCmpFlag(kA.GetText(), pcB ? pcB : "", 0) == 0; }

bool IsRootName(const char* pcObjectName) {
    // A plain strcmp, unlike the StrCmpFlag comparison in SameNoCase.
    return pcObjectName && std::strcmp(pcObjectName, VESK_ROOT_OBJECT_NAME.GetText()) == 0;
}

}  // namespace

CVeskSgGeometryCache::CVeskSgGeometryCache(bool bKeepStreams, bool bNoCache)
    : m_bKeepStreams(bKeepStreams), m_bNoCache(bNoCache) {}

CVeskSgGeometryCache::~CVeskSgGeometryCache() = default;

bool CVeskSgGeometryCache::GetObject(const char* pcFileName, SgNode* pkParent, const char* pcObjectName,
                                     SgPointer<SgNode>& spNode, const char* pcKey, bool bCleanUp) {
    if (m_bNoCache) {
        SgPointer<SgNode> spLoaded;
        if (!LoadNamedNode(pcFileName, pkParent, pcObjectName, spLoaded)) return false;
        // Here the cleanup runs on every loaded node, since nothing is kept.
        if (bCleanUp) ChangeEffects(spLoaded, 6, 1);
        spNode = spLoaded;
        return true;
    }
    const Entry* pkEntry = nullptr;
    for (const Entry& kEntry : m_kEntries) {
        if (SameNoCase(kEntry.m_kFileName, pcFileName) && SameNoCase(kEntry.m_kObjectName, pcObjectName) &&
            SameNoCase(kEntry.m_kKey, pcKey)) {
            pkEntry = &kEntry;
            break;
        }
    }
    if (!pkEntry) {
        SgPointer<SgObject> spMaster =
            m_bKeepStreams ? SgPointer<SgObject>(GetStreamObject(pcFileName, pcObjectName)) : LoadObjectFromFile(pcFileName, pcObjectName);
        SgNode* pkMaster = SgDynamicCast<SgNode>(spMaster.Get());
        // A non-node result, or a failed load, returns false and caches nothing.
        if (!pkMaster) return false;
        // The cleanup runs only when the master is first stored. The lookup ignores bCleanUp, so a
        // later request with a different flag gets the stored master as it was.
        if (bCleanUp) ChangeEffects(pkMaster, 6, 1);
        m_kEntries.push_back({VeskString(pcFileName), VeskString(pcObjectName), VeskString(pcKey), pkMaster});
        pkEntry = &m_kEntries.back();
    }
    SgPointer<SgObject> spClone = CloneObject(pkEntry->m_spMaster);
    SgNode* pkClone = SgDynamicCast<SgNode>(spClone.Get());
    // A failed clone returns false, but the master stays cached.
    if (!pkClone) return false;
    spNode = pkClone;
    AttachLoadedNode(pkClone, pkParent);
    return true;
}

SgObject* CVeskSgGeometryCache::GetStreamObject(const char* pcFileName, const char* pcObjectName) {
    KeptStream* pkKept = nullptr;
    for (KeptStream& kStream : m_kStreams) {
        if (SameNoCase(kStream.m_kFileName, pcFileName)) {
            pkKept = &kStream;
            break;
        }
    }
    if (!pkKept) {
        m_kStreams.push_back({VeskString(pcFileName), false, std::make_unique<SgStream>()});
        pkKept = &m_kStreams.back();
        SgStream::ClearLastError();
        // The load is tried once per file; a failure is remembered, and later requests for that
        // file return null without reading again.
        pkKept->m_bLoaded = pkKept->m_pkStream->Load(pcFileName);
    }
    if (!pkKept->m_bLoaded || pkKept->m_pkStream->GetTopLevelObjectCount() == 0) return nullptr;
    SgObject* pkTop = pkKept->m_pkStream->GetTopLevelObjectAt(0);
    // The root name selects the top object itself; other names are searched below it, and only
    // when it is an SgObjectNET.
    if (IsRootName(pcObjectName)) return pkTop;
    if (!SgDynamicCast<SgObjectNET>(pkTop)) return nullptr;
    return FindObjectByName(pkTop, pcObjectName, false);
}

SgPointer<SgObject> LoadFileRoot(const char* pcFileName) {
    SgStream kStream;
    SgStream::ClearLastError();
    // Only the first top-level object is returned; an unreadable or empty file gives null.
    if (!kStream.Load(pcFileName) || kStream.GetTopLevelObjectCount() == 0) return nullptr;
    return kStream.GetTopLevelObjectAt(0);
}

SgPointer<SgObject> LoadObjectFromFile(const char* pcFileName, const char* pcObjectName) {
    SgPointer<SgObject> spTop = LoadFileRoot(pcFileName);
    if (!spTop) return nullptr;
    if (IsRootName(pcObjectName)) return spTop;
    // The top object itself when its name matches, else the first match below it.
    return FindNamedObject(spTop, pcObjectName, false);
}
