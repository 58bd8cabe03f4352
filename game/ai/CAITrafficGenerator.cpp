#include "game/ai/CAITrafficGenerator.h"

CAITrafficGenerator::~CAITrafficGenerator() = default;

void CAITrafficGenerator::Update(const CVeskGameFrameInfo&) {}
