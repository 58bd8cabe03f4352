#include "sound/CSndMemoryMgrPC.h"

CSndMemoryMgrPC::~CSndMemoryMgrPC() = default;
