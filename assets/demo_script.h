// The demo script reader: DATA\demo.script names the music file and the textures.
// The grammar works on the script's text and hands texture entries to a sink, so it can
// be tested and fuzzed without files or GL; `read` wires it to the file and the bank.
#pragma once

#include <cstddef>
#include <string>

// Receives what the script asks for, in script order.
struct ScriptSink {
    virtual ~ScriptSink() = default;
    // After the music entry, before the first texture entry.
    virtual void createBank() = 0;
    // One texture entry: member name (lower case), key (upper case), mipmaps 0 or 1.
    virtual void addTexture(const std::string& memberName, const std::string& key,
                            unsigned char mipmaps) = 0;
};

class DemoScript {
public:
    static constexpr int lineSize = 160;  // a read takes at most lineSize - 1 bytes

    // The script's text, line ends already as LF.
    explicit DemoScript(std::string text);

    // Reads the whole script: yields the music file name, creates the texture bank and
    // loads and uploads every texture entry. False when the script is not accepted.
    static bool read(std::string& musicFileName);
    // The music file name alone, without touching the texture bank (or GL).
    static bool readMusicName(std::string& musicFileName);

    // The grammar over this object's text; the sink gets the bank and the textures.
    bool parse(std::string& musicFileName, ScriptSink& sink);

    // Reads lines until one contains `keyword` (true) or a read has met the end of the text
    // without it (false). Always reads at least one line.
    bool nextLineWith(const char* keyword);
    bool lineHas(const char* keyword) const;
    // Complete quoted strings of the current line (quote characters in bytes 0..158, halved).
    int quotedCount() const;
    // The n-th quoted string (n from 1) into a cleared target; false when there is none.
    bool quoted(int n, std::string& target) const;
    // The current line as the reader holds it: upper case, ends at its first NUL.
    const char* line() const { return line_; }

private:
    void readLine();

    std::string text_;
    std::size_t position_ = 0;
    bool atEnd_ = false;  // a read has met the end of the text
    char line_[lineSize] = {};
};
