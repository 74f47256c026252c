// Turns the composed score and the synthesised instruments into the show's XM module.
#pragma once

#include <vector>

#include "tools/datagen/music/score.h"
#include "tools/writers/xm_writer.h"

// Cuts the score into patterns at every section start and at most every `barsPerPattern`
// bars after it; identical patterns are stored once and repeated in the order list.
void addScorePatterns(XmModule& module, const Score& score, const std::vector<int>& sectionRows,
                      int barsPerPattern);

// The complete module: song, instruments, patterns and order.
XmModule buildShowModule();
