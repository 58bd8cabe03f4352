/*
 * Holds the single constant-initialised table instance behind Get; ResetForTests overwrites it
 * with an empty one.
 */
#include "Libraries/SgSDK/core/SgCollisionTables.h"

namespace {
constinit SgCollisionTables g_kCollisionTables;
}  // namespace

SgCollisionTables& SgCollisionTables::Get() { return g_kCollisionTables; }

void SgCollisionTables::ResetForTests() { g_kCollisionTables = SgCollisionTables(); }
