// Draws the show's icon: a night-blue tile with a floor grid running to a lit horizon
// and a glowing V standing on it. The same drawing goes to PNG files at the sizes desktops
// look for, to a scalable SVG and to a Windows icon file. Usage: make_icon <folder>; writes
// <folder>/hicolor/{48x48,128x128,192x192,256x256,512x512}/apps/vantle.png, .../scalable/apps/vantle.svg
// and <folder>/vantle.ico.
#include <cairo-svg.h>
#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kCanvas = 256;   // the drawing's own units; every size is scaled from them
constexpr double kHorizon = 172;  // height of the horizon line

void roundedTile(cairo_t* cr) {
    const double inset = 8, radius = 44, far = kCanvas - inset;
    cairo_new_sub_path(cr);
    cairo_arc(cr, far - radius, inset + radius, radius, -kPi / 2, 0);
    cairo_arc(cr, far - radius, far - radius, radius, 0, kPi / 2);
    cairo_arc(cr, inset + radius, far - radius, radius, kPi / 2, kPi);
    cairo_arc(cr, inset + radius, inset + radius, radius, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void drawSky(cairo_t* cr) {
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, kCanvas);
    cairo_pattern_add_color_stop_rgb(sky, 0.0, 0.008, 0.012, 0.047);
    cairo_pattern_add_color_stop_rgb(sky, kHorizon / kCanvas, 0.09, 0.26, 0.45);
    cairo_pattern_add_color_stop_rgb(sky, 1.0, 0.02, 0.05, 0.12);
    cairo_set_source(cr, sky);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(sky);
}

// Lines from a vanishing point on the horizon and cross lines closing up towards it.
void drawFloorGrid(cairo_t* cr) {
    const double centre = kCanvas / 2;
    cairo_set_line_width(cr, 2.0);
    cairo_set_source_rgba(cr, 0.24, 0.67, 0.82, 0.45);
    for (int i = -8; i <= 8; ++i) {
        cairo_move_to(cr, centre + i * 6.0, kHorizon);
        cairo_line_to(cr, centre + i * 44.0, kCanvas);
    }
    for (double y = kHorizon + 4, step = 4; y < kCanvas; step *= 1.6, y += step) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, kCanvas, y);
    }
    cairo_stroke(cr);

    cairo_set_line_width(cr, 3.0);
    cairo_set_source_rgb(cr, 0.55, 0.86, 0.95);
    cairo_move_to(cr, 0, kHorizon);
    cairo_line_to(cr, kCanvas, kHorizon);
    cairo_stroke(cr);
}

void letterV(cairo_t* cr) {
    cairo_move_to(cr, 50, 44);
    cairo_line_to(cr, 92, 44);
    cairo_line_to(cr, 128, 142);
    cairo_line_to(cr, 164, 44);
    cairo_line_to(cr, 206, 44);
    cairo_line_to(cr, 148, 186);
    cairo_line_to(cr, 108, 186);
    cairo_close_path(cr);
}

// The V with a soft glow: wide faint strokes under a white-to-ice fill and a dark edge.
void drawLetter(cairo_t* cr) {
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (double width = 26; width >= 8; width -= 6) {
        letterV(cr);
        cairo_set_line_width(cr, width);
        cairo_set_source_rgba(cr, 0.45, 0.82, 1.0, 0.16);
        cairo_stroke(cr);
    }
    letterV(cr);
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, 44, 0, 186);
    cairo_pattern_add_color_stop_rgb(fill, 0.0, 1.0, 1.0, 1.0);
    cairo_pattern_add_color_stop_rgb(fill, 1.0, 0.55, 0.78, 0.9);
    cairo_set_source(cr, fill);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(fill);
    cairo_set_line_width(cr, 2.0);
    cairo_set_source_rgb(cr, 0.04, 0.1, 0.2);
    cairo_stroke(cr);
}

// The whole icon in `kCanvas` units, onto a surface `size` units wide.
void drawIcon(cairo_surface_t* surface, double size) {
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, size / kCanvas, size / kCanvas);
    roundedTile(cr);
    drawSky(cr);
    cairo_clip(cr);
    drawFloorGrid(cr);
    drawLetter(cr);
    cairo_destroy(cr);
}

bool makeFolder(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!error) return true;
    std::fprintf(stderr, "make_icon: cannot make %s\n", folder.c_str());
    return false;
}

bool writePng(const std::string& root, int size) {
    const std::string folder = root + "/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
    if (!makeFolder(folder)) return false;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    drawIcon(surface, size);
    const std::string path = folder + "/vantle.png";
    const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!ok) std::fprintf(stderr, "make_icon: cannot write %s\n", path.c_str());
    return ok;
}

bool writeSvg(const std::string& root) {
    const std::string folder = root + "/hicolor/scalable/apps";
    if (!makeFolder(folder)) return false;
    const std::string path = folder + "/vantle.svg";
    cairo_surface_t* surface = cairo_svg_surface_create(path.c_str(), kCanvas, kCanvas);
    cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
    drawIcon(surface, kCanvas);
    cairo_surface_finish(surface);
    const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!ok) std::fprintf(stderr, "make_icon: cannot write %s\n", path.c_str());
    return ok;
}

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* bytes = static_cast<std::vector<unsigned char>*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

void putLittleEndian(std::vector<unsigned char>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// A Windows icon file holding the icon at the sizes Windows shows, each image a PNG
// (which icon files may hold since Windows Vista): a 6-byte header, a 16-byte entry per
// image, then the images.
bool writeIco(const std::string& root) {
    const int sizes[] = {16, 24, 32, 48, 64, 128, 256};
    const std::size_t count = sizeof sizes / sizeof sizes[0];
    std::vector<std::vector<unsigned char>> images;
    for (int size : sizes) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
        drawIcon(surface, size);
        images.emplace_back();
        const bool ok = cairo_surface_write_to_png_stream(surface, appendBytes, &images.back()) ==
                        CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(surface);
        if (!ok) return false;
    }
    std::vector<unsigned char> file;
    putLittleEndian(file, 0, 2);  // reserved
    putLittleEndian(file, 1, 2);  // an icon, not a cursor
    putLittleEndian(file, count, 2);
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * count);
    for (std::size_t i = 0; i < count; ++i) {
        file.push_back(static_cast<unsigned char>(sizes[i] % 256));  // 256 is written as 0
        file.push_back(static_cast<unsigned char>(sizes[i] % 256));
        file.push_back(0);  // no palette
        file.push_back(0);
        putLittleEndian(file, 1, 2);   // colour planes
        putLittleEndian(file, 32, 2);  // bits per pixel
        putLittleEndian(file, static_cast<std::uint32_t>(images[i].size()), 4);
        putLittleEndian(file, offset, 4);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const std::vector<unsigned char>& image : images) file.insert(file.end(), image.begin(), image.end());
    const std::string path = root + "/vantle.ico";
    std::FILE* out = std::fopen(path.c_str(), "wb");
    bool ok = out && std::fwrite(file.data(), 1, file.size(), out) == file.size();
    ok = out && std::fclose(out) == 0 && ok;
    if (!ok) std::fprintf(stderr, "make_icon: cannot write %s\n", path.c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make_icon FOLDER\n", stderr);
        return 2;
    }
    for (int size : {48, 128, 192, 256, 512})
        if (!writePng(argv[1], size)) return 1;
    return writeSvg(argv[1]) && writeIco(argv[1]) ? 0 : 1;
}
