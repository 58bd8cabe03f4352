#pragma once
// Rows that must start from a fresh process (a loader's first run, its peak memory) start this
// program again with a child command and the input's path. The child starts the libraries, does
// the work and prints the seconds it took, how far its resident memory peaked above what it held
// before, and what the kernel did for it meanwhile: the page faults it took and the system time
// it spent (clearing fresh pages, mostly), which depend on the machine and not on the code.
#include <string>

namespace PelvorBench {

struct ChildResult {
    bool m_bOk = false;
    double m_dSeconds = 0;
    double m_dPeakGrowthBytes = 0;
    double m_dPageFaults = 0;
    double m_dSystemSeconds = 0;
};

// The child commands:
//   "--child=read-file"        reads the file with read() into fresh memory, of the large pages
//                              that the loader's heap asks for;
//   "--child=scene-load"       loads it as a scene file through SgStream;
//   "--child=read-file-warm"   reads it once, then again into the same memory, and times the second;
//   "--child=scene-load-warm"  loads it once and frees the scene, then times a second load, which
//                              finds the heap's memory already faulted in;
//   "--child=fixed-database"   loads the game's database from the table files in the folder
//                              (LoadFixedDatabaseTables).
bool IsChildCommand(const char* argument);
// Kept loaded until the process ends; false when a table came out empty. FixedDatabaseBench.cpp.
bool LoadFixedDatabaseTables();
int RunChild(int argc, char** argv);

// The child works in the folder and opens the file by its name there, as the framework opens
// files relative to its data roots.
ChildResult RunInFreshProcess(const char* command, const std::string& folder, const std::string& name);

}  // namespace PelvorBench
