#pragma once
// What the environment keeps while it runs its cars. The cars run at the start of each internal
// step, with the actuators, rather than as a Bullet action: an action runs after the step's
// integration, so velocities read between steps would carry the next step's support but not its
// gravity. Only the kit's own sources include it.
#include <vector>

class PkCar;

struct PkCarRunner {
    // Cars deleted while the cars run go once the run is over.
    bool running = false;
    std::vector<PkCar*> pendingDeletes;
};
