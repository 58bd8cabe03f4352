/*
 * Defines the out-of-line destructor of the abstract video player.
 */
#include "menus/video/CVeskVideoPlayer.h"

CVeskVideoPlayer::~CVeskVideoPlayer() = default;
