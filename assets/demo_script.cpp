// The script grammar: 160-byte upper-cased lines, keywords as plain substrings anywhere
// in a line, names between pairs of single quotes.
#include "assets/demo_script.h"

#include <cstring>
#include <utility>

#include "assets/ascii_case.h"

namespace {
constexpr char quote = '\'';
}

DemoScript::DemoScript(std::string text) : text_(std::move(text)) {}

// Like fgets into a cleared 160-byte buffer: at most 159 bytes, up to and including the
// next LF; the end flag is set only when the read itself ran out of text.
void DemoScript::readLine() {
    std::memset(line_, 0, sizeof line_);
    int count = 0;
    while (count < lineSize - 1) {
        if (position_ >= text_.size()) {
            atEnd_ = true;
            break;
        }
        char c = text_[position_++];
        line_[count++] = c;
        if (c == '\n') break;
    }
    line_[lineSize - 1] = 0;
    for (char& c : line_) c = upperAscii(c);
}

bool DemoScript::nextLineWith(const char* keyword) {
    do {
        readLine();
        if (lineHas(keyword)) return true;
    } while (!atEnd_);
    return false;
}

bool DemoScript::lineHas(const char* keyword) const {
    return std::strstr(line_, keyword) != nullptr;
}

int DemoScript::quotedCount() const {
    int quotes = 0;
    for (int i = 0; i < lineSize - 1; ++i)
        if (line_[i] == quote) ++quotes;
    return quotes / 2;
}

bool DemoScript::quoted(int n, std::string& target) const {
    target.clear();
    int count = quotedCount();
    if (n < 1 || n > count || count == 0) return false;
    // The opening quote of string n is quote number 2n - 1; its closing quote lies within
    // bytes 0..158 because the string is complete.
    int quotes = 0;
    int i = 0;
    for (; i < lineSize; ++i)
        if (line_[i] == quote && ++quotes == 2 * n - 1) break;
    for (++i; i < lineSize && line_[i] != quote; ++i) target += line_[i];
    // The name is a C string: it ends at a NUL byte read from the file.
    target.resize(std::strlen(target.c_str()));
    return true;
}

bool DemoScript::parse(std::string& musicFileName, ScriptSink& sink) {
    if (!nextLineWith("SETUP START")) return false;
    if (nextLineWith("LOAD")) {
        if (!lineHas("AS MUSIC")) return false;
        if (!quoted(1, musicFileName)) return false;
    }
    sink.createBank();
    while (nextLineWith("LOAD")) {
        bool ok = lineHas("AS TEXTURE");
        unsigned char mipmaps = lineHas("AUTO MIPMAP") ? 1 : 0;
        std::string member;
        std::string key;
        ok = ok && quoted(1, member);
        lowerInPlace(member);
        ok = ok && quoted(2, key);
        upperInPlace(key);
        if (!ok) break;  // a LOAD line that is not a texture entry ends the list
        sink.addTexture(member, key, mipmaps);
    }
    return nextLineWith("SETUP END");
}
