/*
 * Looks up the game object of a scene node through the node's extra data list. Find walks that
 * list from the object and returns the first record of this class.
 */
#include "game/objects/CVeskGameObjectSgNodeExtraData.h"

#include "Libraries/SgSDK/core/SgObjectNET.h"

SG_IMPLEMENT_RTTI(CVeskGameObjectSgNodeExtraData, SgExtraData);

CVeskGameObjectSgNodeExtraData::~CVeskGameObjectSgNodeExtraData() = default;

CVeskGameObjectSgNodeExtraData* CVeskGameObjectSgNodeExtraData::Find(const SgObjectNET* pkObject) {
    if (!pkObject) return nullptr;
    // Records of other classes are skipped, and a null node or an empty list gives null.
    for (SgExtraData* pkData = pkObject->GetExtraData(); pkData; pkData = pkData->GetNext()) {
        if (auto* pkBinding = SgDynamicCast<CVeskGameObjectSgNodeExtraData>(pkData)) return pkBinding;
    }
    return nullptr;
}
