#pragma once
// The shell's side of the scene-file loader: after each file the textures it brought are prepared
// by the renderers, and texture names are searched with the shell's extra folders, alternative
// extensions and option records. The shipped program adds no folders, extensions or records, so
// the loader works with the default options.
#include <vector>

#include "Libraries/SgSDK/core/SgTextureHooks.h"
#include "Libraries/vesksupport2/VeskString.h"

struct CVeskSgLoaderHooksState {
    std::vector<VeskString> m_kSearchFolders;
    // Each a dot and three characters.
    std::vector<VeskString> m_kAlternateExtensions;
    // The last record is the current one.
    std::vector<SgFileSearchOptions> m_kOptionStack;

    static CVeskSgLoaderHooksState& Get();
    // Empties the lists and the stack (at exit).
    static void Release();
    static void ResetForTests() { Release(); }
};

// Every source texture of the shared texture map that no renderer has yet, in file-name order,
// prepared by every renderer; returns how many failed.
int LoadPendingTextures();
int GetSearchFolderCount();
const char* GetSearchFolder(int iIndex);
int GetAlternateExtensionCount();
const char* GetAlternateExtension(int iIndex);
// The top of the option stack, else the default record (bits 0 to 7 set).
const SgFileSearchOptions* GetFileSearchOptions();

// Puts the functions above into the loader's hook table.
void InstallSceneLoaderHooks();
