/*
 * Makes scene test data: triangle shapes over buffers from the engine allocator, a temporary game
 * and user folder with the file layer restarted over them, and scene files written there by the
 * engine's writer. The roots object's constructor points the environment at its folders before
 * restarting the file layer; its destructor resets engine system state, clears the variables and
 * restarts the layer again.
 */
#include "tests/shell/SceneTestSupport.h"

#include <cstdlib>
#include <filesystem>

#include "Libraries/SgSDK/core/SgSystem.h"
#include "Libraries/vesksupport2/VeskFileSystem.h"
#include "Libraries/vesksupport2/VeskMem.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"

namespace {

template <class T>
T* Alloc(size_t uiCount) {
    // One spare byte is requested on top of the count's size, so a count of zero still asks for
    // one byte.
    return static_cast<T*>(VeskMem::AllocObject(sizeof(T) * uiCount + 1));
}

}  // namespace

SgPointer<SgTriShape> MakeTriangles(const char* pcName, int iTriangles, float fOffset, bool bColors, bool bNormals) {
    const int iVertices = iTriangles * 3;
    SgPoint3* pkVertex = Alloc<SgPoint3>(iVertices);
    SgPoint3* pkNormal = bNormals ? Alloc<SgPoint3>(iVertices) : nullptr;
    SgColorA* pkColor = bColors ? Alloc<SgColorA>(iVertices) : nullptr;
    unsigned short* pusList = Alloc<unsigned short>(iVertices);
    for (int i = 0; i < iVertices; ++i) {
        // Each triangle spans a unit right angle, so none is degenerate and none share a vertex.
        const float fBase = fOffset + static_cast<float>(i / 3) * 10.0f;
        // Vertex 4 is corner 1 of triangle 1: its base is offset + 10, so it lies at (offset + 11,
        // 0, 0).
        pkVertex[i] = SgPoint3(fBase + (i % 3 == 1 ? 1.0f : 0.0f), i % 3 == 2 ? 1.0f : 0.0f, 0.0f);
        if (pkNormal) pkNormal[i] = SgPoint3(0.0f, 0.0f, 1.0f);
        if (pkColor) pkColor[i] = SgColorA(0.6f, 0.6f, 0.6f, 1.0f);
        pusList[i] = static_cast<unsigned short>(i);
    }
    SgPointer<SgTriShape> spShape = new SgTriShape(static_cast<unsigned short>(iVertices), pkVertex, pkNormal, pkColor,
                                                   nullptr, static_cast<unsigned short>(iTriangles), pusList);
    spShape->SetName(pcName);
    return spShape;
}

SceneDataRoots::SceneDataRoots() : m_kGame(m_kDir / "game") {
    std::filesystem::create_directories(m_kGame);
    setenv("PELVOR_USER_DIR", (m_kDir / "user").c_str(), 1);
    setenv("PELVOR_DATA", m_kGame.c_str(), 1);
    VeskFileSystemShutdown();
    VeskFileSystemStartup();
    VeskFileAddFolder("file:", "./");
}

SceneDataRoots::~SceneDataRoots() {
    SgSystemState::ResetForTests();
    unsetenv("PELVOR_USER_DIR");
    unsetenv("PELVOR_DATA");
    VeskFileSystemShutdown();
    VeskFileSystemStartup();
}

std::string WriteSceneFile(const SceneDataRoots& kRoots, const std::string& kName, std::initializer_list<SgObject*> kTop) {
    SgSceneFileWriter kWriter;
    for (SgObject* pkObject : kTop) kWriter.AddTopLevelObject(pkObject);
    kWriter.WriteFile(kRoots.Game() + "/" + kName);
    // The name is returned as given, relative to the game folder, not as the full path that was
    // written.
    return kName;
}
