#include "shell/CVeskSgScene.h"

CVeskSgScene::~CVeskSgScene() = default;

bool DetachFromParent(SgAVObject* pkObject) {
    if (!pkObject || !pkObject->GetParent()) return false;
    pkObject->GetParent()->DetachChild(pkObject);
    return true;
}
