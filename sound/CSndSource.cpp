#include "sound/CSndSource.h"

CSndSource::~CSndSource() = default;

void CSndSource::Play(bool) {}
void CSndSource::Stop() {}
void CSndSource::SetPosition(const SgPoint3&) {}
void CSndSource::SetVelocity(const SgPoint3&) {}
