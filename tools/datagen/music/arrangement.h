// Composes the whole song into one score, section by section.
#pragma once

#include "tools/datagen/music/score.h"

Score composeShowScore();
