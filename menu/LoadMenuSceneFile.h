#pragma once
// Loads a menu scene file into a scene: its first top-level object becomes the scene's root, or a
// child of the root the scene already has; the root is then updated at time 0 with its
// controllers, its properties and its effects. On failure the scene is unchanged and the message
// tells why.
#include "Libraries/vesksupport2/VeskString.h"

class CVeskSgScene;

bool LoadMenuSceneFile(const char* pcFileName, CVeskSgScene* pkScene, VeskString& kMessage);
