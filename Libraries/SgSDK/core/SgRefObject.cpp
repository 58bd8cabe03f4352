/*
 * The constructor and destructor adjust SgCoreState's live-object count, which GetLiveObjectCount
 * reads back.
 */
#include "Libraries/SgSDK/core/SgRefObject.h"

#include "Libraries/SgSDK/core/SgCoreState.h"

SgRefObject::SgRefObject() { ++SgCoreState::Get().m_uiLiveObjectCount; }

SgRefObject::~SgRefObject() { --SgCoreState::Get().m_uiLiveObjectCount; }

unsigned int SgRefObject::GetLiveObjectCount() { return SgCoreState::Get().m_uiLiveObjectCount; }
