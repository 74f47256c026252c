// The show: setup dialog, window, loading screen, the show with music, exit.
#include "scenes/show_running_order.h"
#include "shell/driver.h"

int main() {
    DriverConfig config;
    config.order = &showRunningOrder();
    return runShow(config);
}
