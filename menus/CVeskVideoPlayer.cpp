/*
 * Defines the video player's default destructor in this source file.
 */
#include "menus/CVeskVideoPlayer.h"

CVeskVideoPlayer::~CVeskVideoPlayer() = default;
