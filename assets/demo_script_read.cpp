// DemoScript::read: the script file of the data folder, wired to the texture bank.
#include <utility>
#include <vector>

#include "assets/data_file.h"
#include "assets/demo_script.h"
#include "assets/texture_bank.h"

namespace {

// The file as text mode would give it: CR LF becomes LF.
bool readScriptText(const std::string& path, std::string& text) {
    std::vector<unsigned char> bytes;
    if (!readDataFile(path, bytes)) return false;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
            text += static_cast<char>(bytes[i]);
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

// Takes the music's name and nothing else.
struct MusicOnlySink : ScriptSink {
    void createBank() override {}
    void addTexture(const std::string&, const std::string&, unsigned char) override {}
};

bool parseScriptFile(std::string& musicFileName, ScriptSink& sink) {
    std::string text;
    if (!readScriptText("DATA\\demo.script", text)) return false;
    DemoScript script(std::move(text));
    return script.parse(musicFileName, sink);
}

}  // namespace

bool DemoScript::readMusicName(std::string& musicFileName) {
    MusicOnlySink sink;
    return parseScriptFile(musicFileName, sink);
}

bool DemoScript::read(std::string& musicFileName) {
    BankSink sink;
    return parseScriptFile(musicFileName, sink);
}
