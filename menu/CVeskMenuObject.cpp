/*
 * Supplies the root class record, which names no base record.
 */
#include "menu/CVeskMenuObject.h"

constinit const SgRuntimeType CVeskMenuObject::ms_RTTI("CVeskMenuObject", nullptr);

CVeskMenuObject::~CVeskMenuObject() = default;
