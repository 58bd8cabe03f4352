#include "platform/physkit/PkMassProperties.h"

#include <cmath>

namespace {

struct Vec3d {
    double x = 0.0, y = 0.0, z = 0.0;
};

Vec3d ToD(const PkVec3& v) { return {v.x, v.y, v.z}; }
Vec3d Sub(const Vec3d& a, const Vec3d& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3d Cross(const Vec3d& a, const Vec3d& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot(const Vec3d& a, const Vec3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Integrals over the shape, taken relative to a reference point near the shape so that large
// coordinates do not eat the precision: measure, first moment and the diagonal second moments.
struct Moments {
    double measure = 0.0;
    Vec3d first;
    Vec3d second;  // integral of x^2, y^2, z^2

    // Adds a simplex whose integral of x x^T is weight * (sum of v v^T + s s^T) with s the vertex
    // sum; tetrahedra with a vertex at the reference use weight V/20, triangles A/12.
    void Add(double measureOfPiece, double weight, const Vec3d* v, int n, double firstFactor) {
        Vec3d s;
        for (int i = 0; i < n; ++i) {
            s.x += v[i].x;
            s.y += v[i].y;
            s.z += v[i].z;
        }
        measure += measureOfPiece;
        first.x += measureOfPiece * s.x * firstFactor;
        first.y += measureOfPiece * s.y * firstFactor;
        first.z += measureOfPiece * s.z * firstFactor;
        Vec3d sq{s.x * s.x, s.y * s.y, s.z * s.z};
        for (int i = 0; i < n; ++i) {
            sq.x += v[i].x * v[i].x;
            sq.y += v[i].y * v[i].y;
            sq.z += v[i].z * v[i].z;
        }
        second.x += weight * sq.x;
        second.y += weight * sq.y;
        second.z += weight * sq.z;
    }

    PkMassProperties Finish(const Vec3d& reference) const {
        PkMassProperties out;
        if (!(measure > 0.0)) return out;
        const Vec3d g{first.x / measure, first.y / measure, first.z / measure};
        // Second moments about the centre, per unit mass.
        const double xx = second.x / measure - g.x * g.x;
        const double yy = second.y / measure - g.y * g.y;
        const double zz = second.z / measure - g.z * g.z;
        out.measure = static_cast<float>(measure);
        out.centre = PkVec3(static_cast<float>(g.x + reference.x), static_cast<float>(g.y + reference.y),
                            static_cast<float>(g.z + reference.z));
        out.unitInertia = PkVec3(static_cast<float>(yy + zz), static_cast<float>(xx + zz),
                                 static_cast<float>(xx + yy));
        return out;
    }
};

Vec3d Reference(const PkVec3* points, const uint32_t* indices, size_t triangleCount) {
    Vec3d r;
    if (triangleCount == 0) return r;
    const size_t n = triangleCount * 3;
    for (size_t i = 0; i < n; ++i) {
        const PkVec3& p = points[indices[i]];
        r.x += p.x;
        r.y += p.y;
        r.z += p.z;
    }
    return {r.x / double(n), r.y / double(n), r.z / double(n)};
}

template <typename AddPiece>
PkMassProperties Integrate(const PkVec3* points, const uint32_t* indices, size_t triangleCount, AddPiece addPiece) {
    const Vec3d ref = Reference(points, indices, triangleCount);
    Moments m;
    for (size_t t = 0; t < triangleCount; ++t) {
        const Vec3d v[3] = {Sub(ToD(points[indices[3 * t]]), ref), Sub(ToD(points[indices[3 * t + 1]]), ref),
                            Sub(ToD(points[indices[3 * t + 2]]), ref)};
        addPiece(m, v);
    }
    return m.Finish(ref);
}

}  // namespace

PkMassProperties PkMassProperties::SolidBox(const PkVec3& h, const PkVec3& centre) {
    PkMassProperties out;
    out.measure = 8.0f * h.x * h.y * h.z;
    out.centre = centre;
    const float x2 = 4.0f * h.x * h.x, y2 = 4.0f * h.y * h.y, z2 = 4.0f * h.z * h.z;
    out.unitInertia = PkVec3((y2 + z2) / 12.0f, (x2 + z2) / 12.0f, (x2 + y2) / 12.0f);
    return out;
}

PkMassProperties PkMassProperties::SolidBall(float radius) {
    PkMassProperties out;
    out.measure = 4.0f / 3.0f * 3.14159265f * radius * radius * radius;
    const float i = 0.4f * radius * radius;
    out.unitInertia = PkVec3(i, i, i);
    return out;
}

PkMassProperties PkMassProperties::SolidMesh(const PkVec3* points, const uint32_t* indices, size_t triangleCount) {
    // Each triangle closes a tetrahedron with the reference point; outward winding gives positive
    // volumes for the outside and cancels what lies beyond the reference.
    return Integrate(points, indices, triangleCount, [](Moments& m, const Vec3d* v) {
        const double volume = Dot(v[0], Cross(v[1], v[2])) / 6.0;
        m.Add(volume, volume / 20.0, v, 3, 0.25);
    });
}

PkMassProperties PkMassProperties::Shell(const PkVec3* points, const uint32_t* indices, size_t triangleCount) {
    return Integrate(points, indices, triangleCount, [](Moments& m, const Vec3d* v) {
        const Vec3d n = Cross(Sub(v[1], v[0]), Sub(v[2], v[0]));
        const double area = 0.5 * std::sqrt(Dot(n, n));
        m.Add(area, area / 12.0, v, 3, 1.0 / 3.0);
    });
}
