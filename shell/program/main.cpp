// The show: setup dialog, window, loading screen, the show with music, exit.
#include "shell/driver.h"

int main() { return runShow(DriverConfig{}); }
