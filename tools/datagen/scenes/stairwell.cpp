// The stairwell's shape and the camera journey through it.
#include "tools/datagen/scenes/stairwell.h"

#include "tools/datagen/music/song_plan.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

namespace stairwell {

namespace {

// The show starts the music 3.6 s in and the stairs scene at 23 s; the scene advances
// its keyframes 4 a second.
constexpr double kMusicStartSeconds = 3.6;
constexpr double kStairsStartSeconds = 23.0;
constexpr double kFramesPerSecond = 4.0;

constexpr float kWalkRadius = 2.0f;
constexpr float kEyeHeight = 1.55f;

Vec onStairs(float angle, float radius, float above) { return polar(angle, radius, treadHeight(angle) + above); }

// v turned by `angle` about the unit axis k (right-handed, as the engine turns meshes).
Vec rotated(Vec v, Vec k, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float along = k.x * v.x + k.y * v.y + k.z * v.z;
    return v * c + cross(k, v) * s + k * (along * (1 - c));
}

}  // namespace

Vec polar(float angle, float radius, float y) { return {radius * std::cos(angle), y, radius * std::sin(angle)}; }

Vec skylightLamp() { return polar(kStepAngle / 2, 0.01f, kCeiling + 8); }

float treadHeight(float angle) { return std::max(0.0f, angle / kStepAngle * kRise + 0.1f); }

int frameOfStairsBar(double bar) {
    const auto& sections = songSections();
    for (std::size_t i = 0; i < sections.size(); ++i) {
        if (std::strcmp(sections[i].name, "stairs") != 0) continue;
        const double music = sectionStartSeconds(static_cast<int>(i)) + bar * barSeconds(sections[i].bpm);
        return static_cast<int>(std::lround((music + kMusicStartSeconds - kStairsStartSeconds) * kFramesPerSecond));
    }
    return 0;
}

// The phrases of the stairs section are two bars long: each move below begins on one.
//   bars 0-4   the climb: from low down at the foot up the first flight, the rails
//              leading the eye up the spiral;
//   bars 4-8   the window: the view turns to it, passes it and its shaft of light;
//   bars 8-12  the gimbal: it has come down the well; the camera circles it, then
//              comes nearer and lower;
//   bars 12-14 the light: the gimbal rises away up the well, the camera leans out over
//              the well and looks up after it into the skylight, turning slowly.
// Between two boundaries the eye runs on a smooth curve through the stops, and the view
// turns from one stop's subject to the next's, starting and ending its turn on the
// boundaries; while the gimbal is the subject, the view follows it.
namespace {

struct Stop {
    int frame;
    float angle, radius, above;  // the eye, around the axis and over the tread below
    bool onGimbal;               // looks at the gimbal, else at `look`
    Vec look;
    float roll;
};

std::vector<Stop> stops() {
    const float window = kFirstWindow + kWindowSpacing;
    const Vec windowCentre = polar(window, kWindowRadius, treadHeight(window) + kWindowSill + kWindowHeight * 0.5f);
    const Vec skylight{0.2f, kCeiling, 0.1f};
    return {
        {frameOfStairsBar(0), -1.3f, kWalkRadius, 0.5f, false, onStairs(0.35f, 1.95f, 0.9f), 0},
        {frameOfStairsBar(2), -0.15f, 1.95f, 1.45f, false, onStairs(1.2f, 1.9f, 1.2f), 0},
        {frameOfStairsBar(4), 1.35f, kWalkRadius, kEyeHeight, false, onStairs(3.4f, 1.9f, 3.0f), 0},
        {frameOfStairsBar(6), 2.45f, 1.8f, kEyeHeight, false, windowCentre, 0},
        {frameOfStairsBar(8), 3.8f, 2.05f, kEyeHeight, true, {}, 0},
        {frameOfStairsBar(10), 5.4f, kWalkRadius, kEyeHeight, true, {}, 0},
        {frameOfStairsBar(12), 6.9f, 1.55f, 1.1f, true, {}, 0},
        {frameOfStairsBar(13), 7.5f, 0.9f, 0.9f, true, {}, 25},
        {frameOfStairsBar(14), 8.0f, 0.45f, 1.0f, false, skylight, 60},
        {kJourneyFrames, 8.1f, 0.4f, 1.1f, false, skylight, 66},
    };
}

float smoothStep(float s) { return s * s * (3 - 2 * s); }

float catmullRom(float p0, float p1, float p2, float p3, float s) {
    return 0.5f * (2 * p1 + (p2 - p0) * s + (2 * p0 - 5 * p1 + 4 * p2 - p3) * s * s +
                   (3 * p1 - p0 - 3 * p2 + p3) * s * s * s);
}

// The segment of `all` that holds `frame`, and how far along it is.
std::size_t segmentOf(const std::vector<Stop>& all, float frame, float& along) {
    std::size_t i = 0;
    while (i + 2 < all.size() && frame >= all[i + 1].frame) ++i;
    along = std::clamp((frame - all[i].frame) / float(all[i + 1].frame - all[i].frame), 0.0f, 1.0f);
    return i;
}

float gimbalHeight(float frame) {
    const float b8 = frameOfStairsBar(8), b10 = frameOfStairsBar(10), b12 = frameOfStairsBar(12);
    const float b13 = frameOfStairsBar(13);
    const float settled = treadHeight(3.8f) + kEyeHeight + 0.3f;
    const float circled = treadHeight(5.4f) + kEyeHeight + 0.5f;
    const float leaving = treadHeight(6.9f) + 1.1f + 1.1f;
    if (frame < b8 - 14) return 70;
    if (frame < b8) {  // down the well, slowing as it arrives
        const float s = (frame - (b8 - 14)) / 14;
        return settled + (60 - settled) * (1 - s) * (1 - s) * (1 - s);
    }
    if (frame < b10) return settled + (circled - settled) * (frame - b8) / (b10 - b8);
    if (frame < b12) return circled + (leaving - circled) * (frame - b10) / (b12 - b10);
    if (frame < b13) {  // away up the well, gathering speed
        const float s = (frame - b12) / (b13 - b12);
        return leaving + (kCeiling - 3 - leaving) * s * s;
    }
    return kCeiling - 3 + 2.5f * std::min(1.0f, (frame - b13) / 8);
}

}  // namespace

std::vector<CameraKey> journey() {
    const std::vector<Stop> all = stops();
    auto eyeAt = [&](float frame) {
        float s = 0;
        const std::size_t i = segmentOf(all, frame, s);
        const Stop& a = all[i > 0 ? i - 1 : i];
        const Stop& b = all[i];
        const Stop& c = all[i + 1];
        const Stop& d = all[i + 2 < all.size() ? i + 2 : i + 1];
        const float angle = catmullRom(a.angle, b.angle, c.angle, d.angle, s);
        const float radius = catmullRom(a.radius, b.radius, c.radius, d.radius, s);
        const float above = catmullRom(a.above, b.above, c.above, d.above, s);
        return polar(angle, radius, treadHeight(angle) + above);
    };
    auto subject = [&](const Stop& stop) { return stop.onGimbal ? Vec{0, gimbalHeight(stop.frame), 0} : stop.look; };
    // A key every second frame and on every boundary.
    std::set<int> frames;
    for (int frame = 0; frame <= kJourneyFrames; frame += 2) frames.insert(frame);
    for (const Stop& stop : all) frames.insert(stop.frame);
    std::vector<CameraKey> keys;
    for (int frame : frames) {
        float s = 0;
        const std::size_t i = segmentOf(all, frame, s);
        const Stop& from = all[i];
        const Stop& to = all[i + 1];
        const Vec eye = eyeAt(frame);
        Vec target;
        if (from.onGimbal && to.onGimbal) {
            target = {0, gimbalHeight(frame), 0};
        } else {
            // Turn from one subject to the next: yaw and pitch eased across the phrase.
            const Vec d0 = subject(from) - eyeAt(from.frame);
            const Vec d1 = subject(to) - eyeAt(to.frame);
            const float yaw0 = std::atan2(d0.z, d0.x);
            float yaw1 = std::atan2(d1.z, d1.x);
            if (yaw1 - yaw0 > kPi) yaw1 -= 2 * kPi;
            if (yaw1 - yaw0 < -kPi) yaw1 += 2 * kPi;
            const float pitch0 = std::atan2(d0.y, std::hypot(d0.x, d0.z));
            const float pitch1 = std::atan2(d1.y, std::hypot(d1.x, d1.z));
            const float k = smoothStep(s);
            const float yaw = yaw0 + (yaw1 - yaw0) * k;
            const float pitch = pitch0 + (pitch1 - pitch0) * k;
            const float reach = length(d0) + (length(d1) - length(d0)) * k;
            target = eye + Vec{std::cos(yaw) * std::cos(pitch), std::sin(pitch), std::sin(yaw) * std::cos(pitch)} * reach;
        }
        const float roll = from.roll + (to.roll - from.roll) * smoothStep(s);
        keys.push_back({frame, eye, target, roll});
    }
    return keys;
}

std::vector<VectorKey3ds> gimbalFlight() {
    std::vector<VectorKey3ds> keys;
    for (int frame = 0; frame <= 100; frame += 2) keys.push_back(at(frame, {0, gimbalHeight(frame), 0}));
    return keys;
}

CameraTracks journeyTracks(const Vec& eyeOffset) {
    CameraTracks tracks;
    for (const CameraKey& key : journey()) {
        tracks.eye.push_back(at(key.frame, key.eye + eyeOffset));
        tracks.target.push_back(at(key.frame, key.target));
        tracks.roll.push_back({key.frame, key.roll, {}});
    }
    return tracks;
}

LampSwing lampSwing(float angle, int index) {
    LampSwing swing;
    swing.hook = polar(angle, 2.45f, treadHeight(angle) + 3.1f);
    // The lamp swings along the wall, about the line from the axis to it.
    const Vec axis = polar(angle, 1.0f, 0);
    const Vec hanging{0, -kCord, 0};
    const Vec beam = normalised(polar(angle, 0.9f, -1.0f)) * 3.0f;  // down and out to the wall
    auto keyAt = [&](int frame, float swingAngle, float total) {
        RotationKey3ds key = turn(frame, swingAngle, axis);
        key.params.continuity = frame == 0 ? 0.0f : 0.2f;  // round at its turning points
        swing.keys.push_back(key);
        swing.frames.push_back(frame);
        swing.bulb.push_back(swing.hook + rotated(hanging, axis, total));
        swing.aim.push_back(swing.hook + rotated(hanging + beam, axis, total));
    };
    const float amplitude = 0.28f;
    keyAt(0, amplitude, amplitude);
    float total = amplitude;
    for (int f = 12 + index * 4; f <= kJourneyFrames; f += 24) {
        keyAt(f, -2 * total, -total);
        total = -total;
    }
    return swing;
}

}  // namespace stairwell
