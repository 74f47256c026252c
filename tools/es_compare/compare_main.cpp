// vantle-es-compare: compares the stills of the OpenGL ES build with the desktop build's.
//   vantle-es-compare REFERENCE_DIR OTHER_DIR [--pairs DIR] [--median-at-least DB]
//                     [--each-at-least DB] [--floors FILE] [--what TEXT]
// Every PNG of REFERENCE_DIR is compared with the one of the same name in OTHER_DIR; the
// table lists each with its PSNR, then the median and the worst three, whose pictures
// side by side (reference, other, difference × 4) go to --pairs DIR. With --floors, each
// still is held to its own floor from FILE instead of the median and the common floor.
// --what names what is compared in the table's heading (the Windows build's stills are
// compared this way too).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools/capture/png_file.h"
#include "tools/es_compare/frame_compare.h"

namespace {

bool readPicture(const std::string& path, RgbPicture& picture) {
    return readPngRgb(path, picture.width, picture.height, picture.rgb);
}

std::string figure(double db) {
    if (std::isinf(db)) return "identical";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f dB", db);
    return text;
}

// Each still's floor: lines of a name (without ".png") and "identical" or a figure in dB;
// '#' starts a comment. False when the file cannot be read or a line is not understood.
bool readFloors(const std::string& path, std::map<std::string, double>& floors) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string name, figure;
        if (!(words >> name)) continue;
        if (!(words >> figure)) return false;
        if (figure == "identical") {
            floors[name] = std::numeric_limits<double>::infinity();
            continue;
        }
        char* end = nullptr;
        floors[name] = std::strtod(figure.c_str(), &end);
        if (*end) return false;
    }
    return true;
}

// Names in numeric order where they are numbers (show times), else by name.
bool byTime(const std::string& a, const std::string& b) {
    const long x = std::atol(a.c_str()), y = std::atol(b.c_str());
    return x != y ? x < y : a < b;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: vantle-es-compare REFERENCE_DIR OTHER_DIR [--pairs DIR] "
                             "[--median-at-least DB] [--each-at-least DB] [--floors FILE] [--what TEXT]\n");
        return 2;
    }
    const std::string referenceDir = argv[1], otherDir = argv[2];
    std::string pairsDir, floorsFile, what = "the ES frame against the GL 1.x frame";
    double medianFloor = 40, eachFloor = 30;
    for (int i = 3; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--pairs") pairsDir = argv[i + 1];
        else if (option == "--median-at-least") medianFloor = std::atof(argv[i + 1]);
        else if (option == "--each-at-least") eachFloor = std::atof(argv[i + 1]);
        else if (option == "--what") what = argv[i + 1];
        else if (option == "--floors") floorsFile = argv[i + 1];
    }
    std::map<std::string, double> floors;
    if (!floorsFile.empty() && !readFloors(floorsFile, floors)) {
        std::fprintf(stderr, "vantle-es-compare: cannot read the floors in %s\n", floorsFile.c_str());
        return 2;
    }
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(referenceDir, error))
        if (entry.path().extension() == ".png") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end(), byTime);
    if (names.empty()) {
        std::fprintf(stderr, "vantle-es-compare: no PNG stills in %s\n", referenceDir.c_str());
        return 2;
    }
    std::vector<ComparedFrame> frames;
    int belowFloor = 0;
    std::printf("%-36s PSNR of %s%s\n", "still", what.c_str(), floorsFile.empty() ? "" : " / its floor");
    for (const std::string& name : names) {
        RgbPicture reference, other;
        if (!readPicture(referenceDir + "/" + name, reference) || !readPicture(otherDir + "/" + name, other)) {
            std::fprintf(stderr, "vantle-es-compare: cannot read %s in both folders\n", name.c_str());
            return 2;
        }
        const double db = psnr(reference, other);
        frames.push_back({name, db});
        std::string floorText;
        if (!floorsFile.empty()) {
            const auto found = floors.find(name.substr(0, name.size() - 4));
            const bool held = found != floors.end() && db >= found->second;
            belowFloor += !held;
            floorText = found == floors.end() ? "none: FAIL" : figure(found->second) + (held ? "" : ": FAIL");
        }
        std::printf("%-36s %-12s %s\n", name.c_str(), db < 0 ? "sizes differ" : figure(db).c_str(),
                    floorText.c_str());
    }
    const double median = medianPsnr(frames);
    const std::vector<ComparedFrame> worst = worstFrames(frames, 3);
    std::printf("frames %zu, median %s, lowest %s\n", frames.size(), figure(median).c_str(),
                figure(worst.front().psnr).c_str());
    std::printf("worst three:");
    for (const ComparedFrame& frame : worst) std::printf("  %s %s", frame.name.c_str(), figure(frame.psnr).c_str());
    std::printf("\n");
    if (!pairsDir.empty()) {
        std::filesystem::create_directories(pairsDir, error);
        for (const ComparedFrame& frame : worst) {
            RgbPicture reference, other;
            readPicture(referenceDir + "/" + frame.name, reference);
            readPicture(otherDir + "/" + frame.name, other);
            const RgbPicture pair = sideBySide(reference, other);
            std::string message;
            writePngRgb(pairsDir + "/pair-" + frame.name, pair.width, pair.height, pair.rgb, message);
        }
    }
    if (!floorsFile.empty()) {
        std::printf("%s: every still at its own floor (%d below)\n", belowFloor ? "FAIL" : "PASS", belowFloor);
        return belowFloor ? 1 : 0;
    }
    const bool pass = median >= medianFloor && worst.front().psnr >= eachFloor;
    std::printf("%s: median at least %.0f dB and every frame at least %.0f dB\n", pass ? "PASS" : "FAIL",
                medianFloor, eachFloor);
    return pass ? 0 : 1;
}
