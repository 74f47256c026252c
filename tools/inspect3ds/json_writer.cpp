// JSON text for the scene report.
#include "tools/inspect3ds/json_writer.h"

#include <cmath>
#include <cstdio>

std::string jsonQuoted(const std::string& value) {
    std::string quoted = "\"";
    for (unsigned char c : value) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            quoted += escaped;
        } else {
            quoted += static_cast<char>(c);
        }
    }
    return quoted + "\"";
}

namespace {
std::string formatNumber(double value) {
    // Infinity and NaN have no JSON form.
    if (!std::isfinite(value)) return "null";
    char text[32];
    // Nine significant digits keep a float exact. For example, 0.1f widened to double prints as
    // 0.100000001.
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}
}  // namespace

void JsonWriter::newline() {
    out += '\n';
    // Two spaces for each open container.
    out.append(hasItems.size() * 2, ' ');
}

// A top-level value gets no separator. Inside a container, every item but the first is preceded by
// a comma and starts on its own indented line. Array elements pass a null key.
void JsonWriter::item(const char* key) {
    if (!hasItems.empty()) {
        if (hasItems.back()) out += ',';
        hasItems.back() = true;
        newline();
    }
    if (key) out += jsonQuoted(key) + ": ";
}

void JsonWriter::beginObject(const char* key) {
    item(key);
    out += '{';
    hasItems.push_back(false);
}

void JsonWriter::endObject() {
    const bool any = hasItems.back();
    hasItems.pop_back();
    // An empty container closes on the same line, as {} or [].
    if (any) newline();
    out += '}';
    // Only closing the outermost object ends the text with a newline.
    if (hasItems.empty()) out += '\n';
}

void JsonWriter::beginArray(const char* key) {
    item(key);
    out += '[';
    hasItems.push_back(false);
}

void JsonWriter::endArray() {
    const bool any = hasItems.back();
    hasItems.pop_back();
    if (any) newline();
    out += ']';
}

void JsonWriter::string(const char* key, const std::string& value) {
    item(key);
    out += jsonQuoted(value);
}

void JsonWriter::number(const char* key, double value) {
    item(key);
    out += formatNumber(value);
}

void JsonWriter::integer(const char* key, long long value) {
    item(key);
    out += std::to_string(value);
}

void JsonWriter::null(const char* key) {
    item(key);
    out += "null";
}

void JsonWriter::numbers(const char* key, const std::vector<double>& values) {
    item(key);
    out += '[';
    // Elements stay on one line, separated by ", ".
    for (std::size_t i = 0; i < values.size(); ++i) out += (i ? ", " : "") + formatNumber(values[i]);
    out += ']';
}
