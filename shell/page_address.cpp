// The page's address: its query split and decoded as browsers encode it (name=value
// pairs joined by "&", "+" for a space, %XX for a byte), then each parameter read by the
// offline run's strict readers.
#include "shell/page_address.h"

#include <algorithm>
#include <map>

#include "shell/offline_options.h"
#include "shell/start_time.h"
#include "shell/timeline.h"

namespace {

// Gives -1 for anything that is not a hexadecimal digit; decode tests for below zero.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// False for a "%" without two hexadecimal digits after it.
bool decode(const std::string& text, std::string& decoded) {
    decoded.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            // Only a bare "+" becomes a space; "%2B" decodes to a literal "+".
            decoded += ' ';
        } else if (text[i] != '%') {
            decoded += text[i];
        } else {
            // Two characters must follow the "%": "%4" at the end of the text fails here.
            if (i + 2 >= text.size()) return false;
            const int high = hexDigit(text[i + 1]), low = hexDigit(text[i + 2]);
            if (high < 0 || low < 0) return false;
            // Two digits make one byte: "%2C" gives 2 * 16 + 12 = 44, a comma.
            decoded += static_cast<char>(high * 16 + low);
            i += 2;
        }
    }
    return true;
}

const char* const kOfflineNames[] = {"at", "fps", "seed", "size"};

bool isOfflineName(const std::string& name) {
    return std::find(std::begin(kOfflineNames), std::end(kOfflineNames), name) != std::end(kOfflineNames);
}

// The query's parameters by name; false for a broken escape or an offline parameter given
// twice. Other parameters are kept for the offline mode to refuse.
bool splitQuery(const std::string& query, std::map<std::string, std::string>& parameters,
                std::vector<std::string>& others, std::string& error) {
    // A leading "?" is dropped, as location.search includes it.
    const std::string text = !query.empty() && query[0] == '?' ? query.substr(1) : query;
    std::size_t begin = 0;
    // Uses <= so that the piece after a trailing "&" is still visited; it is empty and skipped,
    // and begin then passes the size.
    while (begin <= text.size()) {
        std::size_t end = text.find('&', begin);
        if (end == std::string::npos) end = text.size();
        const std::string piece = text.substr(begin, end - begin);
        begin = end + 1;
        if (piece.empty()) continue;
        const std::size_t equals = piece.find('=');
        std::string name, value;
        // Without "=", equals is npos, so the whole piece is the name and the value stays empty;
        // "at" alone reaches its reader with an empty value.
        if (!decode(piece.substr(0, equals), name)) {
            error = "a parameter's name has a % that is not followed by two hexadecimal digits";
            return false;
        }
        if (equals != std::string::npos && !decode(piece.substr(equals + 1), value)) {
            // Echoes the name only when it is one of the four known names, never the visitor's own
            // text.
            error = (isOfflineName(name) ? name : std::string("a parameter")) +
                    " has a % that is not followed by two hexadecimal digits";
            return false;
        }
        // Repeats are not checked for these names; only their presence matters, and only offline.
        if (!isOfflineName(name)) {
            others.push_back(name);
        } else if (!parameters.emplace(name, value).second) {
            error = name + " is given twice";
            return false;
        }
    }
    return true;
}

// The fragment's t=, when it has one; other pieces (a place in the page) are left alone.
bool readMoment(const std::string& fragment, int& startMs, std::string& error) {
    const std::string text = !fragment.empty() && fragment[0] == '#' ? fragment.substr(1) : fragment;
    bool given = false;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('&', begin);
        if (end == std::string::npos) end = text.size();
        const std::string piece = text.substr(begin, end - begin);
        begin = end + 1;
        // Only pieces starting with "t=" count; "top" or a bare "t" is passed over.
        if (piece.compare(0, 2, "t=") != 0) continue;
        if (given) {
            error = "t is given twice";
            return false;
        }
        given = true;
        std::string value;
        // A broken escape is replaced by "?", so readStartSeconds refuses it with its own message
        // for t.
        if (!decode(piece.substr(2), value)) value = "?";  // refused as not a number
        if (!readStartSeconds("t", value, startMs, error)) return false;
    }
    return true;
}

}  // namespace

bool readPageAddress(const std::string& query, PageRequest& request, std::string& error,
                     const std::string& fragment) {
    std::map<std::string, std::string> parameters;
    std::vector<std::string> others;
    // The query is split before the request is reset, so a broken query leaves `request` as it
    // was.
    if (!splitQuery(query, parameters, others, error)) return false;
    request = PageRequest{};
    if (!readMoment(fragment, request.startMs, error)) return false;
    // No offline parameter means a live show; any other parameters are ignored.
    if (parameters.empty()) return true;
    const auto at = parameters.find("at");
    if (at == parameters.end()) {
        error = "fps, seed and size choose how the frames of at= are drawn; no at given";
        return false;
    }
    if (!others.empty()) {
        error = "an offline run takes at, fps, seed and size, and no other parameter";
        return false;
    }
    request.offline = true;
    const auto given = [&parameters](const char* name) {
        const auto found = parameters.find(name);
        return found == parameters.end() ? nullptr : &found->second;
    };
    constexpr bool quote = false;
    if (const std::string* fps = given("fps"); fps && !parseFrameRateOption("fps", *fps, request.fps, error, quote))
        return false;
    if (const std::string* seed = given("seed"); seed && !parseSeedOption("seed", *seed, request.seed, error, quote))
        return false;
    if (const std::string* size = given("size");
        size && !parseFrameSizeOption("size", *size, request.width, request.height, error, kLargestPageSide, quote))
        return false;
    // Size is read before the times because the limit depends on it: 800x600 is 1,440,000 bytes,
    // so most is 268435456 / 1440000 = 186; at 4096x4096 it is 5.
    const std::size_t frameBytes = static_cast<std::size_t>(request.width) * request.height * 3;
    const std::size_t most = std::max<std::size_t>(1, kKeptFrameBytes / frameBytes);
    if (!parseShowTimesOption("at", at->second, most, request.times, error, quote)) {
        // Adds the size and kKeptFrameBytes in MiB (256) whenever more than `most` times are left
        // after the failure.
        if (request.times.size() > most)
            error += " at " + std::to_string(request.width) + "x" + std::to_string(request.height) + " (the page keeps at most " +
                     std::to_string(kKeptFrameBytes >> 20) + " MiB of frames)";
        return false;
    }
    // A successful read holds at least one time, so back() and front() are defined here.
    if (request.times.back() > Timeline::kEndMs) {
        error = "at: a show time is past the end of the show (" + std::to_string(Timeline::kEndMs) + " ms)";
        return false;
    }
    // The times are sorted, so checking the first against startMs covers all of them.
    if (request.times.front() < request.startMs) {
        error = "at: a show time comes before the moment t starts the show at";
        return false;
    }
    return true;
}
