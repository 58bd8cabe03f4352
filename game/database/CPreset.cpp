#include "game/database/CPreset.h"

CPreset::CPreset() = default;

CPreset::~CPreset() {
    for (int i = 0; i < m_kInputBindings.GetCount(); ++i) delete m_kInputBindings[i];
    for (int i = 0; i < m_kOutputBindings.GetCount(); ++i) delete m_kOutputBindings[i];
}

// The name tables that reading a preset needs do not exist yet; until they do the preset keeps
// the bindings it was made with.
void CPreset::LoadBindings() {}
