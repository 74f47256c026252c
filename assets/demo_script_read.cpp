// DemoScript::read: the script file of the data folder, wired to the texture bank.
#include <cstdio>
#include <utility>

#include "assets/demo_script.h"
#include "assets/texture_bank.h"
#include "platform/platform.h"

namespace {

// The file as text mode would give it: CR LF becomes LF.
bool readScriptText(const std::string& path, std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    char buffer[4096];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, count);
    std::fclose(file);
    std::string lines;
    lines.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) lines += text[i];
    text.swap(lines);
    return true;
}

struct BankSink : ScriptSink {
    void createBank() override { textureBank(); }
    void addTexture(const std::string& memberName, const std::string& key,
                    unsigned char mipmaps) override {
        TextureBank& bank = textureBank();
        bank.load(memberName, key);
        bank.upload(key, 0, mipmaps);
    }
};

}  // namespace

bool DemoScript::read(std::string& musicFileName) {
    std::string text;
    if (!readScriptText(platform::resolvePath("DATA\\demo.script"), text)) return false;
    DemoScript script(std::move(text));
    BankSink sink;
    return script.parse(musicFileName, sink);
}
