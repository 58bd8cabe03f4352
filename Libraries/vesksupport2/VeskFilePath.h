#pragma once
// The four parts of a file-system path of the form prefix:dir/name.ext. Each part is cut to its
// buffer; the file system and the image archives look files up by the cut parts.

struct VeskFilePathParts {
    char acPrefix[64];  // up to and including the first ':'; empty without one
    char acDir[256];    // up to and including the last '/' or '\'
    char acName[64];
    char acExt[16];     // from the last '.' after the last separator, the dot included
};

void VeskFileSplitPath(const char* path, VeskFilePathParts* parts);
