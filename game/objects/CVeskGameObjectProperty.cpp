/*
 * Default bodies, so a property class overrides only the steps it needs.
 */
#include "game/objects/CVeskGameObjectProperty.h"

CVeskGameObjectProperty::~CVeskGameObjectProperty() = default;

void CVeskGameObjectProperty::Load(CVeskIniFile*) {}

void CVeskGameObjectProperty::Update(const CVeskGameFrameInfo&) {}

void CVeskGameObjectProperty::Apply() {}
