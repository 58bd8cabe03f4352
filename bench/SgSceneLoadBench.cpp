// Loading a large scene file through SgStream in a fresh process, beside read() of the same file
// into fresh memory in a fresh process: the time, and the peak memory growth per file byte.
// The scene (10,000 triangle shapes under 100 nodes, about 54 MB) is written with the engine's
// own scene-file writer.
#include <memory>
#include <sys/stat.h>

#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/vesksupport2/VeskMem.h"
#include "bench/BenchChild.h"
#include "bench/BenchRatio.h"
#include "tools/sgscenewriter/SgSceneFileWriter.h"
#include "tests/support/TempDir.h"

namespace {

using namespace PelvorBench;

constexpr int kGroups = 100;
constexpr int kShapesPerGroup = 100;
constexpr unsigned short kVertices = 130;
constexpr unsigned short kTriangles = 180;

template <class T>
T* OwnedArray(size_t count) {
    return static_cast<T*>(VeskMem::AllocObject(sizeof(T) * count));
}

SgTriShape* MakeShape(Lcg& random, int index) {
    SgPoint3* vertices = OwnedArray<SgPoint3>(kVertices);
    SgPoint3* normals = OwnedArray<SgPoint3>(kVertices);
    SgPoint2* texture = OwnedArray<SgPoint2>(kVertices);
    for (unsigned short i = 0; i < kVertices; ++i) {
        vertices[i] = SgPoint3(random.Below(1000) * 0.01f, random.Below(1000) * 0.01f, random.Below(1000) * 0.01f);
        normals[i] = SgPoint3(0, 1, 0);
        texture[i] = SgPoint2(random.Below(256) / 256.0f, random.Below(256) / 256.0f);
    }
    unsigned short* list = OwnedArray<unsigned short>(kTriangles * 3u);
    for (unsigned int i = 0; i < kTriangles * 3u; ++i) list[i] = static_cast<unsigned short>(random.Below(kVertices));
    SgTriShape* shape = new SgTriShape(kVertices, vertices, normals, nullptr, texture, kTriangles, list);
    char name[32];
    snprintf(name, sizeof name, "shape%05d", index);
    shape->SetName(name);
    return shape;
}

struct SceneFile {
    TempDir m_kDir;
    std::string m_kPath;
    double m_dBytes = 0;
};

const SceneFile& Scene() {
    static std::unique_ptr<SceneFile> scene;
    if (scene) return *scene;
    scene = std::make_unique<SceneFile>();
    scene->m_kPath = scene->m_kDir / "big.vrf";
    {
        Lcg random(27);
        SgNode* root = new SgNode;
        root->SetName("root");
        for (int g = 0; g < kGroups; ++g) {
            SgNode* group = new SgNode;
            char name[32];
            snprintf(name, sizeof name, "group%03d", g);
            group->SetName(name);
            for (int s = 0; s < kShapesPerGroup; ++s) group->AttachChild(MakeShape(random, g * kShapesPerGroup + s));
            root->AttachChild(group);
        }
        SgSceneFileWriter writer;
        writer.AddTopLevelObject(root);
        if (!writer.WriteFile(scene->m_kPath)) fprintf(stderr, "cannot write %s\n", scene->m_kPath.c_str());
    }
    struct stat st {};
    stat(scene->m_kPath.c_str(), &st);
    scene->m_dBytes = static_cast<double>(st.st_size);
    return *scene;
}

// One fresh process per side and iteration; the iteration time is the load's own.
void BM_SceneLoadFreshProcess(benchmark::State& state) {
    const SceneFile& scene = Scene();
    double growth = 0;
    int loads = 0;
    bool failed = false;
    auto side = [&](const char* command, bool subject) {
        const ChildResult r = RunInFreshProcess(command, scene.m_kDir.Path(), "big.vrf");
        if (!r.m_bOk) failed = true;
        if (subject) {
            growth += r.m_dPeakGrowthBytes;
            ++loads;
        }
        return r.m_bOk ? r.m_dSeconds : 1.0;
    };
    RunAgainstMeasured(
        state, Ratio::Speed, [&] { return side("--child=scene-load", true); },
        [&] { return side("--child=read-file", false); });
    if (failed) state.SkipWithError("a child process failed");
    state.counters["file_MB"] = scene.m_dBytes / 1e6;
    if (loads) state.counters["peak_growth_vs_size"] = growth / loads / scene.m_dBytes;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * scene.m_dBytes));
}
BENCHMARK(BM_SceneLoadFreshProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
