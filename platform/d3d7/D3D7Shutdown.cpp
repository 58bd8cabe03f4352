/*
 * Assigning a fresh state destroys the default driver before the offscreen display ends.
 */
#include "platform/d3d7/D3D7Shutdown.h"

#include "platform/d3d7/D3D7Driver.h"
#include "platform/d3d7/D3D7State.h"
#include "platform/d3d7/GLContext.h"

void D3D7Shutdown() {
    D3D7State::Get() = D3D7State();
    GLContext::EndOffscreen();
}
