/*
 * Both hooks are empty, so initializing and updating change nothing.
 */
#include "game/ai/CAITrafficGenerator.h"

CAITrafficGenerator::~CAITrafficGenerator() = default;

void CAITrafficGenerator::Initialize(CVeskIniFile*, const CVeskGameFrameInfo&) {}

void CAITrafficGenerator::Update(const CVeskGameFrameInfo&) {}
