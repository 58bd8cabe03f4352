#pragma once
// The folders that plain data paths are looked up in, in order: the per-user folder
// ($PELVOR_USER_DIR, else $XDG_DATA_HOME/pelvor, else ~/.local/share/pelvor), then the game's data
// folder ($PELVOR_DATA, else the working folder). Reads take the first root that holds the file;
// writes go to the first root that accepts them, so that the game's folder may be read-only: the
// user folder gets the folders on the way made when they are missing, and a file that is changed
// in place but held only by a later root is first copied into the user folder. A file created for
// writing never lands behind a root that holds it but refused the write: readers would not see
// it, so the open fails instead. Absolute paths
// name one file and bypass the roots. Names resolve in any letter case with '\' and '/' alike.
#include <cstddef>

// Reads the roots from the environment again (at start-up, and in tests after changing it).
void VeskDataRootsReset();
int VeskDataRootCount();
const char* VeskDataRootGet(int index);

// Opens a data path with the file system's open types: 0 read, 1 write into an existing file,
// 2 read and write an existing file, 3 create or truncate for writing (the new contents replace
// the old file only when the file closes without a failed write), 4 append (a missing file is
// created); other values read. Returns the platform's descriptor or -1.
int VeskDataOpen(const char* path, int openType);
// The real path of the first root's copy of the file; false when no root holds it or it does not
// fit into out.
bool VeskDataFindFile(const char* path, char* out, size_t outSize);
// Gives the first root's copy of the file its ordinary write permission back.
bool VeskDataClearReadOnly(const char* path);
// Deletes the first root's copy of the file.
bool VeskDataDelete(const char* path);
