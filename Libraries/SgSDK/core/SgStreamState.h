#pragma once
// Process-wide state of the scene-file layer, in one place so that tests can reset it: the last
// load error, the loader registry, the shared texture map, the texture folder, the application's
// texture hooks and the update that files of older versions get.
#include "Libraries/SgSDK/core/SgTextureHooks.h"

class SgObject;
class SgTexture;
template <class T>
class SgPointer;
template <class V>
class SgTStringMap;

using SgCreateFunction = SgObject* (*)();
// Called for every loaded object of a file older than the selective-update version.
using SgOldFileUpdateFunction = void (*)(SgObject* pkObject);
class SgStream;
// Asked, after a load, of every loaded object that the top-level objects hold (kHeld names them,
// through its link ids): false when the object keeps a plain pointer to an object that nothing
// holds, which the end of the load would free.
using SgHeldLinkCheckFunction = bool (*)(const SgObject* pkObject, const SgStream& kHeld);

struct SgStreamState {
    static constexpr unsigned int LAST_ERROR_TEXT_SIZE = 1024;
    static constexpr unsigned int TEXTURE_FOLDER_SIZE = 261;

    int m_iLastErrorCode = 0;
    char m_acLastErrorText[LAST_ERROR_TEXT_SIZE] = {};
    // Class name to create function, exact names; made by the first registration.
    SgTStringMap<SgCreateFunction>* m_pkRegistry = nullptr;
    // Texture file name to texture, path-style keys; made on first use.
    SgTStringMap<SgPointer<SgTexture>>* m_pkSharedTextures = nullptr;
    // Optional extra folder of the texture search; empty unless set.
    char m_acTextureFolder[TEXTURE_FOLDER_SIZE] = {};
    SgTextureHooks::Table m_kTextureHooks = {
        &SgTextureHooks::DefaultLoadPendingTextures,        &SgTextureHooks::DefaultGetFileSearchOptions,
        &SgTextureHooks::DefaultGetSearchFolderCount,       &SgTextureHooks::DefaultGetSearchFolder,
        &SgTextureHooks::DefaultGetAlternateExtensionCount, &SgTextureHooks::DefaultGetAlternateExtension,
    };
    SgOldFileUpdateFunction m_pfnOldFileUpdate = nullptr;
    SgHeldLinkCheckFunction m_pfnHeldLinkCheck = nullptr;
    SgTextureHooks::PreloadSwitch m_pfnPreloadSwitch = nullptr;

    static SgStreamState& Get();
    // Frees the registry and the shared texture map (releasing its textures).
    static void FreeTables();
    // Back to the state of a fresh run, the tables freed.
    static void ResetForTests();
};
