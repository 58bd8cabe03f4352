#pragma once
// A triangle provider for the box-tree tests: model vertices, an index list, a world vertex array
// kept in step with a scene object's world transform, and random meshes from a fixed seed.
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "Libraries/SgSDK/core/SgMatrix3.h"
#include "Libraries/SgSDK/core/SgNode.h"
#include "Libraries/SgSDK/core/SgPointer.h"
#include "Libraries/SgSDK/core/SgTransform.h"
#include "Libraries/SgSDK/geometry/SgOBBRoot.h"

class OBBTestRandom {
public:
    explicit OBBTestRandom(uint32_t uiSeed) : m_kGenerator(uiSeed) {}
    // Uniform in [fMin, fMax), the same on every platform.
    float Uniform(float fMin, float fMax) {
        const double dUnit = static_cast<double>(m_kGenerator()) / 4294967296.0;
        return static_cast<float>(fMin + (fMax - fMin) * dUnit);
    }
    SgPoint3 Point(float fMin, float fMax) { return SgPoint3(Uniform(fMin, fMax), Uniform(fMin, fMax), Uniform(fMin, fMax)); }
    // A rotation about a random axis.
    SgMatrix3 Rotation() {
        SgPoint3 kAxis = Point(-1.0f, 1.0f);
        if (kAxis.Unitize() == 0.0f) kAxis = SgPoint3::UNIT_Z;
        SgMatrix3 kRotate;
        kRotate.MakeRotation(Uniform(0.0f, 6.2831853f), kAxis);
        return kRotate;
    }

private:
    std::mt19937 m_kGenerator;
};

struct OBBTestMesh {
    std::vector<SgPoint3> kModel;
    std::vector<SgPoint3> kWorld;
    std::vector<unsigned short> kIndices;
    SgPointer<SgNode> spGeometry = new SgNode;

    int TriangleCount() const { return static_cast<int>(kIndices.size() / 3); }

    void AddTriangle(const SgPoint3& kA, const SgPoint3& kB, const SgPoint3& kC) {
        for (const SgPoint3* pkP : {&kA, &kB, &kC}) {
            kIndices.push_back(static_cast<unsigned short>(kModel.size()));
            kModel.push_back(*pkP);
        }
        kWorld = kModel;
    }

    // The twelve outward-facing triangles of an axis-aligned box.
    void AddBox(const SgPoint3& kCenter, const SgPoint3& kHalf) {
        const unsigned short usBase = static_cast<unsigned short>(kModel.size());
        for (int i = 0; i < 8; ++i) {
            kModel.push_back(kCenter + SgPoint3((i & 1) ? kHalf.x : -kHalf.x, (i & 2) ? kHalf.y : -kHalf.y,
                                                (i & 4) ? kHalf.z : -kHalf.z));
        }
        static constexpr unsigned short s_ausFaces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6},
                                                             {0, 1, 4}, {1, 5, 4}, {2, 6, 3}, {3, 6, 7},
                                                             {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
        for (const auto& ausFace : s_ausFaces) {
            for (unsigned short usCorner : ausFace) kIndices.push_back(static_cast<unsigned short>(usBase + usCorner));
        }
        kWorld = kModel;
    }

    // Triangles of random shape and size scattered through the cube [-fSpread, fSpread]^3.
    void AddRandomTriangles(OBBTestRandom& kRandom, int iCount, float fSpread, float fSize) {
        for (int i = 0; i < iCount; ++i) {
            const SgPoint3 kCenter = kRandom.Point(-fSpread, fSpread);
            AddTriangle(kCenter + kRandom.Point(-fSize, fSize), kCenter + kRandom.Point(-fSize, fSize),
                        kCenter + kRandom.Point(-fSize, fSize));
        }
    }

    // Poses the scene object and brings the world vertices in step, as the geometry would.
    void SetTransform(const SgTransform& kTransform) {
        spGeometry->SetLocalTransform(kTransform);
        spGeometry->UpdateWorldData();
        const SgTransform& kWorldTransform = spGeometry->GetWorldTransform();
        for (size_t i = 0; i < kModel.size(); ++i) kWorld[i] = kWorldTransform * kModel[i];
    }

    std::unique_ptr<SgOBBRoot> Build(int iSplitThreshold) {
        return std::unique_ptr<SgOBBRoot>(new SgOBBRoot(TriangleCount(), kIndices.data(), kModel.data(), kWorld.data(),
                                                        iSplitThreshold,
                                                        static_cast<unsigned short>(kModel.size())));
    }
};
