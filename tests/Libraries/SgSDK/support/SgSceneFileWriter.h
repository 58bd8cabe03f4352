#pragma once
// The scene-file writer lives in tools/sgscenewriter, shared by tests and tools; this path stays for
// tests written before the move.
#include "tools/sgscenewriter/SgSceneFileWriter.h"
