/*
 * Loads the file through an SgStream, takes its first top-level object as a node and hangs it into
 * the scene, writing the reason into the message on any failure.
 */
#include "menu/LoadMenuSceneFile.h"

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgStream.h"
#include "shell/CVeskSgScene.h"

bool LoadMenuSceneFile(const char* pcFileName, CVeskSgScene* pkScene, VeskString& kMessage) {
    // A null file name is loaded and reported as an empty name.
    const char* pcName = pcFileName ? pcFileName : "";
    SgStream kStream;
    // Cleared first, so the code and text in a failure message belong to this load.
    SgStream::ClearLastError();
    // A null scene fails without loading, and the message then shows the cleared error state.
    if (!pkScene || !kStream.Load(pcName)) {
        kMessage = VeskString::Format("Cannot load file %s (error %d, [%s])", pcName, SgStream::LastErrorCode(),
                                      SgStream::LastErrorText() ? SgStream::LastErrorText() : "");
        return false;
    }
    SgNode* pkLoaded = kStream.GetTopLevelObjectCount() > 0 ? SgDynamicCast<SgNode>(kStream.GetTopLevelObjectAt(0)) : nullptr;
    if (!pkLoaded) {
        kMessage = VeskString::Format("Cannot load file %s; object[0] is not a SgNode", pcName);
        return false;
    }
    SgNode* pkRoot = pkScene->GetRoot();
    if (pkRoot) {
        pkRoot->AttachChild(pkLoaded);
    } else {
        pkScene->SetRoot(pkLoaded);
        pkRoot = pkLoaded;
    }
    pkRoot->Update(0.0f, true);
    pkRoot->UpdateProperties();
    pkRoot->UpdateEffects();
    return true;
}
