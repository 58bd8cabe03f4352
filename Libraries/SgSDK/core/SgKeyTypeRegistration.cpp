/*
 * Keeps one guard byte per key kind, so each registration writes its kind's entry in the key
 * function tables only on its first call. Each public function only names a content, an
 * interpolation type and that key class's function set. The test reset clears the guards and then
 * the tables, so both start over together.
 */
#include "Libraries/SgSDK/core/SgKeyTypeRegistration.h"

#include "Libraries/SgSDK/animation/SgColorKey.h"
#include "Libraries/SgSDK/animation/SgEulerRotKey.h"
#include "Libraries/SgSDK/animation/SgFloatKey.h"
#include "Libraries/SgSDK/animation/SgKeyFunctionTables.h"
#include "Libraries/SgSDK/animation/SgPosKey.h"
#include "Libraries/SgSDK/animation/SgRotKey.h"

namespace {

// One guard byte per kind index; the indexes no kind uses keep theirs at 0.
struct KeyTypeGuards {
    unsigned char m_aucKinds[SG_KEY_KIND_COUNT] = {};
};
// constinit fixes the zeroed guards at compile time, so registrations called from other static
// initializers find them zero whatever the initialization order.
constinit KeyTypeGuards g_kGuards;

bool RegisterKind(unsigned int uiContent, unsigned int uiType, const SgKeyFunctions& kFunctions) {
    // SgKeyKindIndex must map the pair below SG_KEY_KIND_COUNT, because the index selects the
    // guard byte directly.
    const unsigned int uiIndex = SgKeyKindIndex(uiContent, uiType);
    unsigned char& rucGuard = g_kGuards.m_aucKinds[uiIndex];
    if (rucGuard) return false;
    rucGuard = 1;
    SgKeyFunctionTables::Set(uiIndex, kFunctions);
    return true;
}

}  // namespace

bool RegisterFloatKeyType() { return RegisterKind(SG_KEYS_FLOAT, SG_KEY_NONE, SgFloatKey::ms_kFunctions); }
bool RegisterLinFloatKeyType() { return RegisterKind(SG_KEYS_FLOAT, SG_KEY_LINEAR, SgLinFloatKey::ms_kFunctions); }
bool RegisterBezFloatKeyType() { return RegisterKind(SG_KEYS_FLOAT, SG_KEY_BEZIER, SgBezFloatKey::ms_kFunctions); }
bool RegisterTCBFloatKeyType() { return RegisterKind(SG_KEYS_FLOAT, SG_KEY_TCB, SgTCBFloatKey::ms_kFunctions); }

bool RegisterPosKeyType() { return RegisterKind(SG_KEYS_POS, SG_KEY_NONE, SgPosKey::ms_kFunctions); }
bool RegisterLinPosKeyType() { return RegisterKind(SG_KEYS_POS, SG_KEY_LINEAR, SgLinPosKey::ms_kFunctions); }
bool RegisterBezPosKeyType() { return RegisterKind(SG_KEYS_POS, SG_KEY_BEZIER, SgBezPosKey::ms_kFunctions); }
bool RegisterTCBPosKeyType() { return RegisterKind(SG_KEYS_POS, SG_KEY_TCB, SgTCBPosKey::ms_kFunctions); }

bool RegisterRotKeyType() { return RegisterKind(SG_KEYS_ROT, SG_KEY_NONE, SgRotKey::ms_kFunctions); }
bool RegisterLinRotKeyType() { return RegisterKind(SG_KEYS_ROT, SG_KEY_LINEAR, SgLinRotKey::ms_kFunctions); }
bool RegisterBezRotKeyType() { return RegisterKind(SG_KEYS_ROT, SG_KEY_BEZIER, SgBezRotKey::ms_kFunctions); }
bool RegisterTCBRotKeyType() { return RegisterKind(SG_KEYS_ROT, SG_KEY_TCB, SgTCBRotKey::ms_kFunctions); }
// Euler keys are registered only for rotations; colors have only the plain and linear kinds.
bool RegisterEulerRotKeyType() { return RegisterKind(SG_KEYS_ROT, SG_KEY_EULER, SgEulerRotKey::ms_kFunctions); }

bool RegisterColorKeyType() { return RegisterKind(SG_KEYS_COLOR, SG_KEY_NONE, SgColorKey::ms_kFunctions); }
bool RegisterLinColorKeyType() { return RegisterKind(SG_KEYS_COLOR, SG_KEY_LINEAR, SgLinColorKey::ms_kFunctions); }

void ResetKeyTypeRegistrationsForTests() {
    // Assigning a value-initialized struct sets every guard byte back to 0.
    g_kGuards = KeyTypeGuards();
    SgKeyFunctionTables::ResetForTests();
}
