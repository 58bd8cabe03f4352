/*
 * Defines the fixed record type's destructor out of line, as defaulted.
 */
#include "game/gamedata/CFixedRecordType.h"

CFixedRecordType::~CFixedRecordType() = default;
