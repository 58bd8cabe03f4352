#pragma once
// The batches of one group of consecutive chunks. Only the handle the chunks share exists yet;
// the batching of the track's geometry comes with the batching work.
#include "Libraries/vesksupport2/CVeskRC.h"

class CBatchMgr : public CVeskRC {
public:
    CBatchMgr() = default;
    ~CBatchMgr() override;
};
