#pragma once
// Ends what the Direct3D layer keeps for the life of the process: the default driver, and the
// OpenGL driver's offscreen display with the threads that the driver runs for it, which would
// otherwise still run while the process exits. The program calls it last, test runners at their
// end; creating a device afterwards starts the layer again.
void D3D7Shutdown();
