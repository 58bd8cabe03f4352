#pragma once
// Start-up and shutdown of the support library, called once by the program and the test runners.
// Later parts of the library register their tables here; nothing registers itself statically.

void VeskSupportStartup();
void VeskSupportShutdown();
// Puts every process-wide state of the library back as the start-up left it (test runners call it
// before every test).
void VeskSupportResetForTests();
