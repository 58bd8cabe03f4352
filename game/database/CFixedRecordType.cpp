/*
 * The destructor of the record factory base, declared in its header.
 */
#include "game/database/CFixedRecordType.h"

CFixedRecordType::~CFixedRecordType() = default;
