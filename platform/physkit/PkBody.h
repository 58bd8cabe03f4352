#pragma once
// A rigid body of a PkEnvironment: a ball or a polygon object over a shared surface. Created and
// owned by its environment.
//
// Poses name the body's origin (the origin of its surface's axes). The simulation keeps the mass
// centre instead; the body converts between the two, so poses read back are the origin's while
// velocities are the mass centre's.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physkit/PkActuator.h"
#include "platform/physkit/PkPhantom.h"
#include "platform/physkit/PkPose.h"

class PkCollisionListener;
class PkEnvironment;
class PkMaterial;
class PkObjectListener;
class PkSurface;
struct PkBodyImpl;

enum class PkMovementState { Simulated, Frozen, Fixed };

class PkBody {
public:
    ~PkBody();
    PkBody(const PkBody&) = delete;
    PkBody& operator=(const PkBody&) = delete;

    PkEnvironment& GetEnvironment() const { return *m_environment; }
    // Creation number within the environment; it orders pairs and events.
    uint32_t GetId() const { return m_id; }
    void* GetClient() const { return m_client; }
    void SetClient(void* client) { m_client = client; }
    bool IsBall() const;
    // Null for a ball.
    const PkSurface* GetSurface() const;
    const PkMaterial* GetMaterial() const;
    float GetMass() const;
    // Diagonal inertia about the mass centre in the body's own axes (0 for a fixed body).
    PkVec3 GetInertia() const;

    PkPose GetPose() const;
    // Mass centre in the body's own axes, relative to its origin.
    PkVec3 GetMassCentre() const;
    // Pose of the mass centre: same rotation, position of the mass centre in world axes.
    PkPose GetMassCentrePose() const;
    PkPose MassCentrePoseToOrigin(const PkPose& massCentrePose) const;
    PkPose OriginPoseToMassCentre(const PkPose& originPose) const;

    // Linear velocity of the mass centre, world axes.
    PkVec3 GetVelocity() const;
    // Angular velocity, radians per second, world axes.
    PkVec3 GetAngularVelocity() const;
    // Angular velocity in the body's own axes as components about +x, -y and +z, the form the game
    // reads.
    PkVec3 GetRotationSpeed() const;
    // Sets both velocities (world axes) and wakes the body; nothing on a fixed body.
    void SetVelocity(const PkVec3& linear, const PkVec3& angular);

    // Adds to both velocities (world axes) without waking; nothing on a sleeping or fixed body.
    void AddVelocity(const PkVec3& linear, const PkVec3& angular);

    // Places the origin at the pose and zeroes both velocities; sleeping stays as it was.
    void Beam(const PkPose& pose);
    // Applies an impulse at a world point and wakes the body.
    void Push(const PkVec3& worldPoint, const PkVec3& impulse);
    // As Push without waking; a sleeping or fixed body is left alone.
    void ApplyImpulse(const PkVec3& worldPoint, const PkVec3& impulse);
    // An angular impulse (world axes), without waking; a sleeping or fixed body is left alone.
    void ApplyAngularImpulse(const PkVec3& impulse);
    // Keeps the body in simulation (restarting its sleep timer). A simulated body falls asleep
    // after two seconds slower than 0.1 units per second and 0.1 radians per second.
    void Wake();
    // Puts a frozen body back into simulation.
    void Revive();
    // Takes the body out of simulation with zero velocity until it is revived, woken or hit.
    void Freeze();
    PkMovementState GetMovementState() const;

    void SetCollisionEnabled(bool enabled) { m_collisionEnabled = enabled; }
    bool IsCollisionEnabled() const { return m_collisionEnabled; }
    void SetDamping(float linear, float angular);
    // Diagonal inertia about the mass centre in the body's own axes; values that are not positive
    // and finite are refused (false), as is a fixed body.
    bool SetInertia(const PkVec3& inertia);

    // After each internal step the angular velocity, in the body's own axes, is held per axis to
    // within maxChange of its value after the step before (or as SetVelocity or Beam last set it),
    // and then to within maxSpeed of 0. Both are
    // given per step of 1/60 s (radians per second, and radians per second per such step) and
    // scaled to the environment's step length. Negative or non-finite values are refused (false).
    bool SetRotationClipping(const PkVec3& maxSpeed, const PkVec3& maxChange);
    void ClearRotationClipping();
    bool HasRotationClipping() const;

    // Listeners are not owned; null removes them.
    void SetCollisionListener(PkCollisionListener* listener) { m_collisionListener = listener; }
    PkCollisionListener* GetCollisionListener() const { return m_collisionListener; }
    void SetObjectListener(PkObjectListener* listener) { m_objectListener = listener; }
    PkObjectListener* GetObjectListener() const { return m_objectListener; }

    // The body takes the actuator; returns it for the caller's use.
    PkActuator* AddActuator(std::unique_ptr<PkActuator> actuator);
    size_t GetActuatorCount() const { return m_actuators.size(); }

    // Null unless the body was made a phantom.
    PkPhantom* GetPhantom() const { return m_phantom.get(); }

private:
    friend class PkEnvironment;
    friend class PkRealWheelCar;
    PkBody(PkEnvironment& environment, uint32_t id);

    PkEnvironment* m_environment;
    uint32_t m_id;
    void* m_client = nullptr;
    bool m_collisionEnabled = true;
    PkCollisionListener* m_collisionListener = nullptr;
    PkObjectListener* m_objectListener = nullptr;
    std::vector<std::unique_ptr<PkActuator>> m_actuators;
    std::unique_ptr<PkPhantom> m_phantom;
    std::unique_ptr<PkBodyImpl> m_impl;
};
