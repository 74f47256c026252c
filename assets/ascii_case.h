// ASCII-only case changes and comparison: script keywords, member names and keys are
// compared byte by byte whatever the locale.
#pragma once

#include <string>

inline char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
inline char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

inline void upperInPlace(std::string& text) {
    for (char& c : text) c = upperAscii(c);
}
inline void lowerInPlace(std::string& text) {
    for (char& c : text) c = lowerAscii(c);
}

// Two NUL-terminated strings equal when ASCII letters are compared without case.
inline bool equalIgnoringAsciiCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (lowerAscii(*a) != lowerAscii(*b)) return false;
    return *a == *b;
}
