#include "sound/CSndEngine.h"

#include "sound/CSndSource.h"

CSndEngine::~CSndEngine() = default;

CSndSource* CSndEngine::CreateSource(const char*, uint32_t, void*) { return new CSndSource; }
