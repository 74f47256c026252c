// Stand-in until the script reader lands: accepts nothing.
#include "assets/demo_script.h"

namespace DemoScript {
bool read(std::string&) { return false; }
}  // namespace DemoScript
