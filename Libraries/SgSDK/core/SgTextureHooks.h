#pragma once
// The application's side of texture loading, as the scene-file loader sees it: where texture files
// are searched for and how the textures of a loaded file are prepared. The engine owns the table
// and fills it with the base behaviour; the application installs its own functions at start-up.
#include <cstdint>

// One record of texture-file search options. The loader reads only the first word; bits 0 to 7
// choose the candidate paths of the texture search.
struct SgFileSearchOptions {
    uint32_t m_auiWords[4];
};
static_assert(sizeof(SgFileSearchOptions) == 16);

class SgTextureHooks {
public:
    struct Table {
        // Prepares the textures that the last load brought; returns how many failed.
        int (*m_pfnLoadPendingTextures)();
        const SgFileSearchOptions* (*m_pfnGetFileSearchOptions)();
        int (*m_pfnGetSearchFolderCount)();
        // Called only with indices below the count.
        const char* (*m_pfnGetSearchFolder)(int iIndex);
        int (*m_pfnGetAlternateExtensionCount)();
        const char* (*m_pfnGetAlternateExtension)(int iIndex);
    };

    // The engine's own switch of texture preparation while a texture record loads: it sets the
    // switch and returns its old state. The scene-file loader turns preparation off for the length
    // of a load and prepares the file's textures together afterwards. Null: no switch.
    using PreloadSwitch = bool (*)(bool bPreload);
    static void SetPreloadSwitch(PreloadSwitch pfnSwitch);
    static bool SwapPreloadTextures(bool bPreload);

    // Installs the table; null entries keep the base behaviour.
    static void Install(const Table& kTable);
    // Back to the base behaviour.
    static void Reset();
    static const Table& GetDefaultTable();

    // Calls through the installed table.
    static int LoadPendingTextures();
    static const SgFileSearchOptions& GetFileSearchOptions();
    static int GetSearchFolderCount();
    static const char* GetSearchFolder(int iIndex);
    static int GetAlternateExtensionCount();
    static const char* GetAlternateExtension(int iIndex);

    // The base behaviour: nothing to prepare, options with bits 0 to 7 set, no extra folders and
    // no alternative extensions.
    static int DefaultLoadPendingTextures();
    static const SgFileSearchOptions* DefaultGetFileSearchOptions();
    static int DefaultGetSearchFolderCount();
    static const char* DefaultGetSearchFolder(int iIndex);
    static int DefaultGetAlternateExtensionCount();
    static const char* DefaultGetAlternateExtension(int iIndex);
};
