// The running order in force.
#include "shell/running_order.h"

namespace {

const RunningOrder& emptyOrder() {
    static const RunningOrder empty;
    return empty;
}

const RunningOrder* current = nullptr;

}  // namespace

const RunningOrder& currentRunningOrder() { return current ? *current : emptyOrder(); }

// Only the address is kept, so `order` must outlive every later call to currentRunningOrder.
void useRunningOrder(const RunningOrder& order) { current = &order; }
