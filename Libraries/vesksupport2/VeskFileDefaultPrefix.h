#pragma once
// Plain paths given to the engine's files and the save device are data paths: they get the mount
// prefix "file:" so that they are found in the same locations as the framework's data. A path
// keeps its own prefix unless that is only a drive letter ("c:\data\x.vrf").
#include <cstddef>

// Writes the path to open into out; false (out holding an empty text) when it does not fit.
bool VeskFileWithDefaultPrefix(const char* path, char* out, size_t outSize);
