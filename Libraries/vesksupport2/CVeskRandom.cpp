/*
 * Keeps the process-wide generator, started from seed 1, and resets it for tests.
 */
#include "Libraries/vesksupport2/CVeskRandom.h"

namespace {
CVeskRandom g_shared;
}

CVeskRandom& CVeskRandom::Shared() { return g_shared; }

void CVeskRandom::ResetSharedForTests() { g_shared.Seed(1); }
