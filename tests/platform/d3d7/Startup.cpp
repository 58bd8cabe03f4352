#include "platform/d3d7/D3D7State.h"
#include "tests/support/TestStartup.h"

void TestStartup() {
    D3D7State::ResetForTests();
}

void TestShutdown() {
    D3D7State::ResetForTests();
}
