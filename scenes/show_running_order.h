// The show's running order: which scene prepares after which loading mark, which scene
// draws in which timeline state, and the order in which they release at exit.
#pragma once

#include "shell/running_order.h"

const RunningOrder& showRunningOrder();
