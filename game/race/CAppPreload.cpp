/*
 * Sends each entry of the preload list to one cache, chosen by its destination name. Scene entries
 * go through CacheScene, which asks a geometry cache for the file's root object under the entry's
 * parameter as key. Each failure adds one to the caller's counter, which is never reset here.
 */
#include "game/race/CAppPreload.h"

#include <strings.h>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/vesksupport2/CVeskIniFile.h"
#include "Libraries/vesksupport2/CVeskIniFileSystem.h"
#include "shell/CVeskSgApplication.h"
#include "shell/CVeskSgScene.h"

namespace {

// The whole file goes into the cache: its top object, which an empty name never finds once the
// file has been read (names read back empty are no names).
bool CacheScene(CVeskSgGeometryCache* pkCache, const VeskString& kPath, const VeskString& kKey) {
    // A missing cache counts as a failure in PreloadFile.
    if (!pkCache) return false;
    SgPointer<SgNode> spNode;
    // Only the call's success is used; the fetched node is dropped here.
    return pkCache->GetObject(kPath.GetText(), nullptr, VESK_ROOT_OBJECT_NAME.GetText(), spNode, kKey.GetText(), false);
}

}  // namespace

CAppPreload::CAppPreload(CVeskSgGeometryCache* pkPhysicsGeometryCache, CVeskSgGeometryCache* pkSceneCache,
                         CVeskSgTextureCache* pkTextureCache)
    : m_spPhysicsGeometryCache(pkPhysicsGeometryCache), m_spSceneCache(pkSceneCache), m_spTextureCache(pkTextureCache) {}

CAppPreload::~CAppPreload() = default;

void CAppPreload::PreloadFile(const VeskString& kPath, const VeskString& kDestination, const VeskString& kParameter,
                              int& iFailures) {
    const char* pcDestination = kDestination.GetText();
    // strcasecmp, so "initext"-style spellings in any case match.
    if (strcasecmp(pcDestination, "INIRawText") == 0) {
        CVeskRCPtr<CVeskIniFile> spIni;
        // This branch never adds a failure, whatever the open returns.
        CVeskIniFileSystem::OpenRef(spIni, kPath.GetText());
        CVeskIniFileSystem::GetDefault()->KeepFileText(spIni.Get());
    } else if (strcasecmp(pcDestination, "PhysicsGeomCache") == 0) {
        if (!CacheScene(m_spPhysicsGeometryCache.Get(), kPath, kParameter)) ++iFailures;
    } else if (strcasecmp(pcDestination, "MiscVrfCache") == 0) {
        if (!CacheScene(m_spSceneCache.Get(), kPath, kParameter)) ++iFailures;
    } else if (strcasecmp(pcDestination, "TextureCache") == 0) {
        // A missing texture cache or a texture that does not load is not counted as a failure.
        if (m_spTextureCache.IsValid()) m_spTextureCache->GetTexture(kPath.GetText());
    } else {
        // An unrecognised destination counts exactly one failure.
        ++iFailures;
    }
}

VeskString CAppPreload::BuildPath(const VeskString& kFile, const VeskString& kFolder) {
    // The folder is passed first and the file second.
    return CVeskSgApplication::DataPath(kFolder.GetText(), kFile.GetText());
}
