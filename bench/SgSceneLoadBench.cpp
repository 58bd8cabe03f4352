// Loading a large scene file through SgStream in a fresh process, beside read() of the same file
// into fresh memory in a fresh process: the time, and the peak memory growth per file byte. The
// read() side gets memory of the large pages the loader's heap gets (on small pages it spent its
// time in page faults the loader does not take). The game-shaped scene is also loaded with the
// memory already faulted in on both sides, which leaves the kernel's page clearing out and
// measures the code. Two scenes, written with the engine's own scene-file writer: 10,000 triangle
// shapes under 100 nodes (about 54 MB), and one built like the game's: 20,000 named nodes with
// transforms, a few properties and a keyframe controller each, over small triangle shapes (about
// 33 MB).
#include <functional>
#include <memory>
#include <sys/stat.h>

#include "Libraries/SgSDK/animation/SgKeyframeController.h"
#include "Libraries/SgSDK/animation/SgKeyframeData.h"
#include "Libraries/SgSDK/animation/SgPosKey.h"
#include "Libraries/SgSDK/animation/SgRotKey.h"
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgStringExtraData.h"
#include "Libraries/SgSDK/geometry/SgTriShape.h"
#include "Libraries/SgSDK/render/SgMaterialProperty.h"
#include "Libraries/SgSDK/render/SgVertexColorProperty.h"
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
// The game-shaped scene: 200 groups of 100 object nodes, each a small shape of its own.
constexpr int kGameGroups = 200;
constexpr int kGameNodesPerGroup = 100;
constexpr unsigned short kGameVertices = 20;
constexpr unsigned short kGameTriangles = 20;
constexpr unsigned int kGameKeys = 8;

template <class T>
T* OwnedArray(size_t count) {
    return static_cast<T*>(VeskMem::AllocObject(sizeof(T) * count));
}

SgTriShape* MakeShape(Lcg& random, int index, unsigned short kVertices = kVertices, unsigned short kTriangles = kTriangles) {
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

// Written once per run of the benchmarks, into a folder of its own.
const SceneFile& Written(std::unique_ptr<SceneFile>& scene, const char* name, const std::function<SgNode*()>& build) {
    if (scene) return *scene;
    scene = std::make_unique<SceneFile>();
    scene->m_kPath = scene->m_kDir / name;
    {
        SgSceneFileWriter writer;
        writer.AddTopLevelObject(build());
        if (!writer.WriteFile(scene->m_kPath)) fprintf(stderr, "cannot write %s\n", scene->m_kPath.c_str());
    }
    struct stat st {};
    stat(scene->m_kPath.c_str(), &st);
    scene->m_dBytes = static_cast<double>(st.st_size);
    return *scene;
}

const SceneFile& Scene() {
    static std::unique_ptr<SceneFile> scene;
    return Written(scene, "big.vrf", [] {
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
        return root;
    });
}

// An object node as the game's scenes hold them: its name, a place and turn, its text, a
// material and prelit vertex colours, a keyframe controller with position and rotation keys, and
// a small shape.
SgNode* MakeGameNode(Lcg& random, int index) {
    SgNode* node = new SgNode;
    char name[32];
    snprintf(name, sizeof name, "Object%05d", index);
    node->SetName(name);
    node->SetTranslate(SgPoint3(random.Below(10000) * 0.1f, random.Below(10000) * 0.1f, random.Below(100) * 0.1f));
    SgMatrix3 turn;
    turn.MakeZRotation(random.Below(628) * 0.01f);
    node->SetRotate(turn);
    node->AddExtraData(new SgStringExtraData("[General]\r\nType=DedicatedObject\r\n[Physics]\r\nfeed=box\r\n"));
    auto* material = new SgMaterialProperty;
    material->SetDiffuseColor(SgColor(random.Below(256) / 255.0f, 0.5f, 0.5f));
    node->AttachProperty(material);
    node->AttachProperty(new SgVertexColorProperty);
    SgLinPosKey* positions = SgMakeKeyArray<SgLinPosKey>(kGameKeys);
    SgLinRotKey* turns = SgMakeKeyArray<SgLinRotKey>(kGameKeys);
    for (unsigned int k = 0; k < kGameKeys; ++k) {
        positions[k].m_fTime = static_cast<float>(k);
        positions[k].m_kPoint = SgPoint3(random.Below(100) * 0.1f, 0.0f, 0.0f);
        turns[k].m_fTime = static_cast<float>(k);
        turns[k].m_kQuat.w = 1.0f;
        turns[k].m_kQuat.x = turns[k].m_kQuat.y = turns[k].m_kQuat.z = 0.0f;
    }
    SgKeyframeData* data = new SgKeyframeData;
    data->ReplacePosKeys(positions, kGameKeys, SG_KEY_LINEAR);
    data->ReplaceRotKeys(turns, kGameKeys, SG_KEY_LINEAR);
    SgKeyframeController* controller = new SgKeyframeController;
    controller->SetKeyframeData(data);
    controller->SetTarget(node);
    node->AttachChild(MakeShape(random, index, kGameVertices, kGameTriangles));
    return node;
}

const SceneFile& GameShapedScene() {
    static std::unique_ptr<SceneFile> scene;
    return Written(scene, "game.vrf", [] {
        Lcg random(31);
        SgNode* root = new SgNode;
        root->SetName("root");
        for (int g = 0; g < kGameGroups; ++g) {
            SgNode* group = new SgNode;
            char name[32];
            snprintf(name, sizeof name, "Chunk%03d", g);
            group->SetName(name);
            for (int n = 0; n < kGameNodesPerGroup; ++n) group->AttachChild(MakeGameNode(random, g * kGameNodesPerGroup + n));
            root->AttachChild(group);
        }
        return root;
    });
}

// Which memory the load and read() find: fresh, as a program's first load of a level does, or
// already faulted in by an earlier load (or read) of the same file that was freed, as a load
// after the first does.
enum class Memory { Fresh, Warm };

// One fresh process per side and iteration; the iteration time is the load's own. Beside the
// ratio, the kernel's part: the page faults each side took and the share of its time the kernel
// spent for it (clearing fresh pages, mostly), which depend on how the machine hands out memory.
void LoadAgainstRead(benchmark::State& state, const SceneFile& scene, const char* name, Memory memory) {
    const bool warm = memory == Memory::Warm;
    struct Totals {
        double m_dSeconds = 0, m_dGrowth = 0, m_dFaults = 0, m_dSystem = 0;
        int m_iRuns = 0;
    } load, read;
    bool failed = false;
    auto side = [&](const char* command, Totals& totals) {
        const ChildResult r = RunInFreshProcess(command, scene.m_kDir.Path(), name);
        if (!r.m_bOk) {
            failed = true;
            return 1.0;
        }
        totals.m_dSeconds += r.m_dSeconds;
        totals.m_dGrowth += r.m_dPeakGrowthBytes;
        totals.m_dFaults += r.m_dPageFaults;
        totals.m_dSystem += r.m_dSystemSeconds;
        ++totals.m_iRuns;
        return r.m_dSeconds;
    };
    RunAgainstMeasured(
        state, Ratio::Speed, [&] { return side(warm ? "--child=scene-load-warm" : "--child=scene-load", load); },
        [&] { return side(warm ? "--child=read-file-warm" : "--child=read-file", read); });
    if (failed) state.SkipWithError("a child process failed");
    state.counters["file_MB"] = scene.m_dBytes / 1e6;
    if (load.m_iRuns && read.m_iRuns) {
        // A warm side's first pass faulted its memory in, so its peak says nothing: the peak is the
        // fresh row's figure.
        if (!warm) state.counters["peak_growth_vs_size"] = load.m_dGrowth / load.m_iRuns / scene.m_dBytes;
        state.counters["read_ms"] = read.m_dSeconds / read.m_iRuns * 1e3;
        state.counters["load_faults"] = load.m_dFaults / load.m_iRuns;
        state.counters["read_faults"] = read.m_dFaults / read.m_iRuns;
        state.counters["load_sys_share"] = load.m_dSystem / load.m_dSeconds;
        state.counters["read_sys_share"] = read.m_dSystem / read.m_dSeconds;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * scene.m_dBytes));
}

void BM_SceneLoadFreshProcess(benchmark::State& state) { LoadAgainstRead(state, Scene(), "big.vrf", Memory::Fresh); }
BENCHMARK(BM_SceneLoadFreshProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The game-shaped load measured twice: warm, the code's own work; fresh, what a program's first
// load of a level costs on this machine, the kernel's page clearing included (the row the speed
// target was set for, so its figure depends on the machine).
void BM_SceneLoadGameShaped(benchmark::State& state, Memory memory) {
    LoadAgainstRead(state, GameShapedScene(), "game.vrf", memory);
}
BENCHMARK_CAPTURE(BM_SceneLoadGameShaped, warm, Memory::Warm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_SceneLoadGameShaped, fresh, Memory::Fresh)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
