// Frame rates as fractions and the frame and sample positions they give.
#include "shell/frame_rate.h"

#include <cctype>
#include <cmath>
#include <numeric>

namespace {

// A rate num/den is accepted only up to 1000 frames per second.
constexpr std::int64_t kMaxFps = 1000;
constexpr std::int64_t kMaxTerm = 1000000;  // numerator and denominator of a fraction
constexpr int kMaxDecimals = 6;

bool digitsOnly(const std::string& text, std::size_t most) {
    if (text.empty() || text.size() > most) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

bool makeRate(std::int64_t num, std::int64_t den, FrameRate& rate) {
    // The fps limit is tested before reducing: "2001/2" fails, as 2001 > 1000 × 2.
    if (num <= 0 || den <= 0 || num > kMaxFps * den) return false;
    const std::int64_t common = std::gcd(num, den);
    num /= common;
    den /= common;
    // After reducing, both terms must fit kMaxTerm: "1/1000001" is refused.
    if (num > kMaxTerm || den > kMaxTerm) return false;
    rate = {num, den};
    return true;
}

// A decimal that is M × 1000 / 1001 rounded to its own digits means that rate, as video
// people write 29.97 for 30000/1001.
bool ntscRate(std::int64_t digits, std::int64_t scale, FrameRate& rate) {
    if (digits % scale == 0) return false;  // a whole number means itself
    // The nearest whole rate to digits × 1001 / 1000 / scale. For "29.97": (2997 × 1001 + 50000) /
    // 100000 = 30; 30000/1001 × 100 rounds to 2997, so 30000/1001.
    const std::int64_t whole = (digits * 1001 + scale * 500) / (scale * 1000);
    if (whole <= 0) return false;
    const double ntsc = static_cast<double>(whole) * 1000.0 / 1001.0;
    // For "12.5": whole is 13, 12.987 × 10 rounds to 130, not 125, so it falls through to
    // makeRate(125, 10), that is 25/2.
    if (std::llround(ntsc * static_cast<double>(scale)) != digits) return false;
    return makeRate(whole * 1000, 1001, rate);
}

}  // namespace

bool parseFrameRate(const std::string& text, FrameRate& rate) {
    const std::size_t slash = text.find('/');
    if (slash != std::string::npos) {
        const std::string top = text.substr(0, slash), bottom = text.substr(slash + 1);
        if (!digitsOnly(top, 9) || !digitsOnly(bottom, 9)) return false;
        return makeRate(std::stoll(top), std::stoll(bottom), rate);
    }
    const std::size_t point = text.find('.');
    if (point == std::string::npos) return digitsOnly(text, 9) && makeRate(std::stoll(text), 1, rate);
    const std::string whole = text.substr(0, point), fraction = text.substr(point + 1);
    // At most 4 whole and 6 decimal digits, so digits stays below 10^10.
    if (!digitsOnly(whole, 4) || !digitsOnly(fraction, kMaxDecimals)) return false;
    std::int64_t scale = 1;
    for (std::size_t i = 0; i < fraction.size(); ++i) scale *= 10;
    const std::int64_t digits = std::stoll(whole) * scale + std::stoll(fraction);
    return ntscRate(digits, scale, rate) || makeRate(digits, scale, rate);
}

std::string frameRateText(const FrameRate& rate) {
    if (rate.den == 1) return std::to_string(rate.num);
    return std::to_string(rate.num) + "/" + std::to_string(rate.den);
}

std::int64_t frameTimeMs(const FrameRate& rate, std::int64_t frame) {
    // Integer division floors: at 60000/1001, frame 1 is 1001000 / 60000, 16 ms.
    return frame * 1000 * rate.den / rate.num;
}

std::int64_t firstFrameFrom(const FrameRate& rate, std::int64_t ms) {
    // The smallest n with n × 1000 × den / num >= ms.
    const std::int64_t step = 1000 * rate.den;
    // A ceiling division: at 60 fps, ms 17 gives (1020 + 999) / 1000 = 2, as frame 1 falls at 16
    // ms.
    return (ms * rate.num + step - 1) / step;
}

std::int64_t samplesBefore(const FrameRate& rate, std::int64_t frame, std::int64_t sampleRate) {
    // At 60 fps and 48000 Hz, frame 1 begins at sample 800.
    return frame * rate.den * sampleRate / rate.num;
}
