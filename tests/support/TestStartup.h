#pragma once
// Defined once per test executable.
void TestStartup();
void TestShutdown();
