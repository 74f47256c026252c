// Strict readers of an offline run's options: whole numbers without sign or spaces, every
// character accounted for, every range checked before anything is kept.
#include "shell/offline_options.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

// Sizes for a 4:3 recording, by the number of lines.
const struct NamedSize {
    // Matched exactly, case and all, so "720P" falls through to the WIDTHxHEIGHT reading and is
    // refused there.
    const char* name;
    // Each named pair is 4:3 with the name's number as its height (720 * 4 / 3 = 960); these are
    // returned without the largestSide check, so each must stay within any limit a caller passes.
    int width, height;
} kNamedSizes[] = {{"480p", 640, 480}, {"600p", 800, 600}, {"720p", 960, 720}, {"1080p", 1440, 1080}};

// The message in parseFrameSizeOption spells this bound out as 16, so the two must change
// together.
constexpr long long kSmallestSide = 16;

// What the reader refused, for the end of its message.
std::string refused(const std::string& text, bool quote) { return quote ? ", not \"" + text + "\"" : ""; }

}  // namespace

bool parseWholeNumber(const std::string& text, long long low, long long high, long long& value) {
    // An empty text fails here, and so does a text longer than 18 characters even with leading
    // zeros; 18 digits stay below 10^18, well inside a long long.
    if (text.empty() || text.size() > 18) return false;
    // strtoll would skip leading whitespace and take a + or -; requiring a digit first refuses "
    // 5", "+5" and "-0".
    if (!(text[0] >= '0' && text[0] <= '9')) return false;  // no sign, no spaces
    errno = 0;
    char* end = nullptr;
    // Base 10, so a leading zero is not octal: "010" reads as 10.
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    // Every character read: a NUL inside the text (an address may carry %00) ends no number.
    if (errno != 0 || end != text.c_str() + text.size() || parsed < low || parsed > high) return false;
    // Written only on success, so a refused text leaves the caller's value as it was.
    value = parsed;
    return true;
}

bool parseFrameSizeOption(const std::string& name, const std::string& text, int& width, int& height,
                          std::string& error, int largestSide, bool quoteRefused) {
    for (const NamedSize& size : kNamedSizes)
        if (text == size.name) {
            width = size.width;
            height = size.height;
            return true;
        }
    // Split at the first lowercase 'x': "800X600" is refused, and "800x600x2" leaves "600x2",
    // where strtoll stops early and the end check fails.
    const std::size_t x = text.find('x');
    long long w = 0, h = 0;
    if (x == std::string::npos || !parseWholeNumber(text.substr(0, x), kSmallestSide, largestSide, w) ||
        !parseWholeNumber(text.substr(x + 1), kSmallestSide, largestSide, h)) {
        error = name + " wants WIDTHxHEIGHT between 16 and " + std::to_string(largestSide) +
                ", or 480p, 600p, 720p or 1080p" + refused(text, quoteRefused);
        return false;
    }
    // The casts lose nothing: both sides were checked to lie between 16 and largestSide, an int.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool parseFrameRateOption(const std::string& name, const std::string& text, FrameRate& rate,
                          std::string& error, bool quoteRefused) {
    if (parseFrameRate(text, rate)) return true;
    error = name + " wants frames per second above 0 and up to 1000, as 60, 29.97 or 60000/1001" +
            refused(text, quoteRefused);
    return false;
}

bool parseSeedOption(const std::string& name, const std::string& text, unsigned& seed, std::string& error,
                     bool quoteRefused) {
    long long value = 0;
    // The digit check refuses "-1" rather than letting it wrap round to UINT_MAX.
    if (!parseWholeNumber(text, 0, UINT_MAX, value)) {
        error = name + " wants a whole number from 0 to " + std::to_string(UINT_MAX) + refused(text, quoteRefused);
        return false;
    }
    seed = static_cast<unsigned>(value);
    return true;
}

bool parseShowTimesOption(const std::string& name, const std::string& text, std::size_t most,
                          std::vector<int>& times, std::string& error, bool quoteRefused) {
    std::size_t begin = 0;
    for (;;) {
        // Each comma-separated item is read on its own, so "1000,,2000" or a trailing comma gives
        // an empty item, which is refused.
        const std::size_t comma = text.find(',', begin);
        const std::string item =
            text.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin);
        long long time = 0;
        if (!parseWholeNumber(item, 0, INT_MAX, time)) {
            error = name + " wants show times in ms separated by commas" + refused(item, quoteRefused);
            return false;
        }
        // Items are appended as they are read, so a later failure leaves the earlier ones in
        // `times`.
        times.push_back(static_cast<int>(time));
        if (comma == std::string::npos) break;
        begin = comma + 1;
    }
    // Sorting first lets unique drop every repeat, including ones already in `times`:
    // "3000,1000,3000" becomes 1000,3000.
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    // The limit counts different times after repeats are dropped; on failure `times` keeps the
    // whole list, whose size the caller reads.
    if (times.size() > most) {
        error = name + " takes at most " + std::to_string(most) + " different show times, not " +
                std::to_string(times.size());
        return false;
    }
    return true;
}
