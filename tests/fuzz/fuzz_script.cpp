// Fuzz target: the demo script grammar over any bytes, without files or GL.
#include <cstddef>
#include <cstdint>
#include <string>

#include "assets/demo_script.h"

namespace {
struct CountingSink : ScriptSink {
    std::size_t nameBytes = 0;
    void createBank() override {}
    void addTexture(const std::string& member, const std::string& key, unsigned char) override {
        nameBytes += member.size() + key.size();
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DemoScript script(std::string(reinterpret_cast<const char*>(data), size));
    CountingSink sink;
    std::string music;
    script.parse(music, sink);
    return 0;
}
