/*
 * Fills each table member by asking the lookup for "gl" plus the member's name, so GetString is
 * looked up as glGetString. Loading continues past a miss, so every member is assigned, and the
 * result reports whether all of them were found.
 */
#include "platform/d3d7/GLFunctions.h"

#include <string>

bool GLFunctions::Load(Lookup lookup) {
    bool complete = true;
#define PELVOR_GL_LOAD(type, member)                                                              \
    member = reinterpret_cast<type>(lookup(("gl" + std::string(#member)).c_str()));               \
    complete = complete && member != nullptr;
    PELVOR_GL_FUNCTIONS(PELVOR_GL_LOAD)
#undef PELVOR_GL_LOAD
    return complete;
}
