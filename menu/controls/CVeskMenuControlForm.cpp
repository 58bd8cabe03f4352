/*
 * Runtime type and default destructors of the form control and its type; nothing beyond the base.
 */
#include "menu/controls/CVeskMenuControlForm.h"

constinit const SgRuntimeType CVeskMenuControlForm::ms_RTTI("CVeskMenuControlForm", &CVeskMenuControl::ms_RTTI);

CVeskMenuControlForm::~CVeskMenuControlForm() = default;

CVeskMenuControlFormType::~CVeskMenuControlFormType() = default;
