/*
 * Builds the hull with Qhull, turning on triangulation so that merged faces come out as triangles.
 * Only triangular facets are kept, and each is turned so that its cross product agrees with
 * Qhull's outward facet normal. The input indices that are used are then renumbered in input order
 * into compact indices. Qhull's error output goes to a null stream, and Qhull's memory is freed
 * whether the hull succeeded or not. The macros let the same calls compile against the reentrant
 * library, which takes an explicit state, and against the global one.
 */
#include "platform/physkit/PkConvexHull.h"

#include <array>
#include <climits>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#if PK_QHULL_REENTRANT
extern "C" {
#include <libqhull_r/qhull_ra.h>
}
// In the reentrant build each call takes the state pointer as its first argument; these expand to
// that pointer or to nothing.
#define PK_QH qh->
#define PK_QH_ARG qh,
#define PK_QH_ONLY qh
#else
extern "C" {
#include <libqhull/qhull_a.h>
}
#define PK_QH qh
#define PK_QH_ARG
#define PK_QH_ONLY
#endif

namespace {

// Qhull reports its errors on a stream; they are not ours to print, the caller gets false.
struct NullStream {
    FILE* file = std::fopen("/dev/null", "w");
    ~NullStream() {
        if (file) std::fclose(file);
    }
};

bool IsFinite(const PkVec3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

}  // namespace

bool PkConvexHull::Compute(const PkVec3* points, size_t count) {
    m_points.clear();
    m_triangles.clear();
    // The count is passed to Qhull as an int, and the coordinate array holds three values per
    // point, so the count is kept within INT_MAX / 3.
    if (!points || count < 4 || count > static_cast<size_t>(INT_MAX / 3)) return false;

    std::vector<coordT> coords;
    coords.reserve(count * 3);
    for (size_t i = 0; i < count; ++i) {
        // Both vectors were cleared above, so an early return leaves the hull empty.
        if (!IsFinite(points[i])) return false;
        coords.push_back(points[i].x);
        coords.push_back(points[i].y);
        coords.push_back(points[i].z);
    }

    NullStream errors;
    // "Qt" triangulates the merged facets, so that a cube's square faces come out as two triangles.
    char options[] = "qhull Qt";
#if PK_QHULL_REENTRANT
    auto state = std::make_unique<qhT>();
    qhT* qh = state.get();
    // The reentrant state must be zeroed, with its error stream, before qh_new_qhull uses it.
    qh_zero(qh, errors.file);
#endif
    // With ismalloc False Qhull does not free the coordinate buffer, so coords must live until
    // qh_freeqhull.
    const int failed = qh_new_qhull(PK_QH_ARG 3, static_cast<int>(count), coords.data(), False,
                                    options, nullptr, errors.file);

    bool ok = !failed;
    if (ok) {
        // Compact indices follow the input order, so equal inputs give equal hulls.
        std::map<int, uint32_t> compact;
        std::vector<std::array<int, 3>> faces;
        facetT* facet;
        FORALLfacets {
            if (facet->upperdelaunay || !facet->simplicial) continue;
            std::array<int, 3> ids{};
            int n = 0;
            vertexT* vertex;
            vertexT** vertexp;
            FOREACHvertex_(facet->vertices) {
                // Only the first three vertices are recorded, but n counts all of them, so a facet
                // with more vertices is skipped below.
                if (n < 3) ids[n] = qh_pointid(PK_QH_ARG vertex->point);
                ++n;
            }
            if (n != 3) continue;
            const PkVec3& a = points[ids[0]];
            const PkVec3& b = points[ids[1]];
            const PkVec3& c = points[ids[2]];
            const PkVec3 normal = (b - a).Cross(c - a);
            const PkVec3 outward(static_cast<float>(facet->normal[0]), static_cast<float>(facet->normal[1]),
                                 static_cast<float>(facet->normal[2]));
            const float side = normal.Dot(outward);
            if (side == 0.0f) continue;  // a sliver of zero area adds nothing to the surface
            if (side < 0.0f) std::swap(ids[1], ids[2]);
            faces.push_back(ids);
            for (int id : ids) compact.emplace(id, 0u);
        }
        // A closed hull needs at least four triangles; a tetrahedron gives exactly four.
        ok = faces.size() >= 4;
        if (ok) {
            // Ids 7, 2 and 9 in use become 2 to 0, 7 to 1 and 9 to 2.
            for (auto& [id, index] : compact) {
                index = static_cast<uint32_t>(m_points.size());
                m_points.push_back(points[id]);
            }
            for (const auto& f : faces) {
                for (int id : f) m_triangles.push_back(compact[id]);
            }
        }
    }

    // Long memory is freed first and short memory after; both run on the failure path too.
    qh_freeqhull(PK_QH_ARG !qh_ALL);
    int curlong = 0, totlong = 0;
    qh_memfreeshort(PK_QH_ARG & curlong, &totlong);
    if (!ok) {
        m_points.clear();
        m_triangles.clear();
    }
    return ok;
}
