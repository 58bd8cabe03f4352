#pragma once
// Scene fixtures for the shell's tests: small triangle shapes, and scene files written into a
// temporary folder with the engine's scene-file writer.
#include <initializer_list>
#include <string>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "tests/game/objects/GameObjectTestKinds.h"  // MakeNode: named nodes with INI text
#include "tests/support/TempDir.h"

// iTriangles triangles over 3 x iTriangles vertices at x = offset + i, with grey vertex colours
// (0.6) when asked and a name.
SgPointer<SgTriShape> MakeTriangles(const char* pcName, int iTriangles, float fOffset = 0.0f, bool bColors = true,
                                    bool bNormals = true);
// An empty game data folder (and user folder) for one test, with "file:" mounted on them and a
// fresh file layer; everything is put back when it goes.
class SceneDataRoots {
public:
    SceneDataRoots();
    ~SceneDataRoots();
    SceneDataRoots(const SceneDataRoots&) = delete;
    SceneDataRoots& operator=(const SceneDataRoots&) = delete;

    const std::string& Game() const { return m_kGame; }

private:
    TempDir m_kDir;
    std::string m_kGame;
};

// The objects as the file's top-level objects, written into the game folder; returns the name to
// load it by.
std::string WriteSceneFile(const SceneDataRoots& kRoots, const std::string& kName, std::initializer_list<SgObject*> kTop);
