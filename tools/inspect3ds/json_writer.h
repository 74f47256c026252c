// A small streaming JSON writer: objects, arrays, strings, numbers, in order, with
// two-space indentation. Strings are escaped byte by byte so any name prints as valid JSON.
#pragma once

#include <string>
#include <vector>

class JsonWriter {
public:
    void beginObject(const char* key = nullptr);
    void endObject();
    void beginArray(const char* key = nullptr);
    void endArray();
    void string(const char* key, const std::string& value);
    void number(const char* key, double value);  // null when not finite
    void integer(const char* key, long long value);
    void null(const char* key);
    // An array of numbers on one line.
    void numbers(const char* key, const std::vector<double>& values);
    const std::string& text() const { return out; }

private:
    void item(const char* key);
    void newline();
    std::string out;
    std::vector<bool> hasItems;  // per open container
};

std::string jsonQuoted(const std::string& value);
