#pragma once
// Start-up and shutdown of the support library, called once by the program and the test runners.
// Later parts of the library register their tables here; nothing registers itself statically.

void VeskSupportStartup();
void VeskSupportShutdown();
