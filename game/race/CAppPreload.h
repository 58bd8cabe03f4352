#pragma once
// The race's handler of the preload list "PreLoad.INI": INI texts, scene files and textures that
// many of the track's objects share are loaded once, before the objects are created, into the
// race controller's caches. Lives for one preload step.
#include "Libraries/vesksupport2/CVeskRCPtr.h"
#include "shell/CVeskPreload.h"
#include "shell/CVeskSgGeometryCache.h"
#include "shell/CVeskSgTextureCache.h"

class CAppPreload : public CVeskPreload {
public:
    CAppPreload(CVeskSgGeometryCache* pkPhysicsGeometryCache, CVeskSgGeometryCache* pkSceneCache,
                CVeskSgTextureCache* pkTextureCache);
    ~CAppPreload() override;

    // By destination, in any letter case: "INIRawText" keeps the file's text in the INI cache,
    // "PhysicsGeomCache" and "MiscVrfCache" load the scene file's top object into their cache
    // under the parameter, "TextureCache" loads the texture. A scene file that does not load, and any other
    // destination, count one failure.
    void PreloadFile(const VeskString& kPath, const VeskString& kDestination, const VeskString& kParameter,
                     int& iFailures) override;
    // The application's data path of the file in the folder's kind.
    VeskString BuildPath(const VeskString& kFile, const VeskString& kFolder) override;

private:
    CVeskRCPtr<CVeskSgGeometryCache> m_spPhysicsGeometryCache;
    CVeskRCPtr<CVeskSgGeometryCache> m_spSceneCache;
    CVeskRCPtr<CVeskSgTextureCache> m_spTextureCache;
};
