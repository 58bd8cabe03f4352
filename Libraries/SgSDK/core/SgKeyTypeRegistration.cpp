#include "Libraries/SgSDK/core/SgKeyTypeRegistration.h"

namespace {

// One guard byte per kind.
struct KeyTypeGuards {
    unsigned char m_ucFloat = 0;
    unsigned char m_ucPos = 0;
    unsigned char m_ucRot = 0;
    unsigned char m_ucColor = 0;
};
constinit KeyTypeGuards g_kGuards;

bool TakeGuard(unsigned char& rucGuard) {
    if (rucGuard) return false;
    rucGuard = 1;
    return true;
}

}  // namespace

// The key function tables of the animation layer are filled behind these guards.
bool RegisterFloatKeyType() { return TakeGuard(g_kGuards.m_ucFloat); }

bool RegisterPosKeyType() { return TakeGuard(g_kGuards.m_ucPos); }

bool RegisterRotKeyType() { return TakeGuard(g_kGuards.m_ucRot); }

bool RegisterColorKeyType() { return TakeGuard(g_kGuards.m_ucColor); }

void ResetKeyTypeRegistrationsForTests() { g_kGuards = KeyTypeGuards(); }
