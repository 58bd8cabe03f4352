/*
 * Gives the shadow renderer its destructor, which only destroys the members.
 */
#include "shell/CVeskSgShadowRenderer.h"

CVeskSgShadowRenderer::~CVeskSgShadowRenderer() = default;
