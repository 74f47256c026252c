// Lays pictures out on one labelled PNG with cairo.
#include "tools/datagen/contact_sheet.h"

#include "tools/datagen/pictures/style.h"

#include <algorithm>

bool writeContactSheet(const std::string& path, const std::vector<SheetItem>& items, int columns, int cell,
                       int cellHeight) {
    // Each cell gets a 22-pixel strip below it for the label, and every cell is surrounded by a
    // 10-pixel gap.
    const int label = 22;
    const int pad = 10;
    // The row count is rounded up, so 7 items in 3 columns give (7 + 2) / 3 = 3 rows, and an empty
    // list gives 0 rows and a sheet only `pad` high.
    const int rows = (int(items.size()) + columns - 1) / columns;
    const int high = cellHeight > 0 ? cellHeight : cell;
    // For example, 4 columns of 128-pixel cells make the sheet 4 * 138 + 10 = 562 pixels wide.
    Canvas sheet(columns * (cell + pad) + pad, rows * (high + label + pad) + pad);
    cairo_t* cr = sheet.cr;
    cairo_set_source_rgb(cr, 0.23, 0.23, 0.25);
    cairo_paint(cr);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Picture& picture = items[i].picture;
        // Item i goes to column i % columns and row i / columns, filling each row left to right.
        const double x = pad + (i % columns) * (cell + pad);
        const double y = pad + (i / columns) * (high + label + pad);
        // A picture with no pixels is not drawn, but its label still is.
        if (picture.width > 0 && picture.height > 0) {
            // Cairo's RGB24 keeps each pixel as one native 32-bit word with red in bits 16 to 23,
            // so the picture's 3-byte RGB is packed into that word by hand. The flush comes before
            // and the mark_dirty after writing the data directly.
            cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, picture.width, picture.height);
            cairo_surface_flush(image);
            unsigned char* data = cairo_image_surface_get_data(image);
            const int stride = cairo_image_surface_get_stride(image);
            for (int py = 0; py < picture.height; ++py) {
                auto* row = reinterpret_cast<std::uint32_t*>(data + py * stride);
                for (int px = 0; px < picture.width; ++px) {
                    const std::uint8_t* rgb = &picture.rgb[(std::size_t(py) * picture.width + px) * 3];
                    row[px] = 0xff000000u | (std::uint32_t(rgb[0]) << 16) | (std::uint32_t(rgb[1]) << 8) | rgb[2];
                }
            }
            cairo_surface_mark_dirty(image);
            // The smaller of the two ratios keeps the shape. A 256x128 picture in a 128-pixel cell
            // is scaled by 0.5 to 128x64 and set 32 pixels down.
            const double scale = std::min(double(cell) / picture.width, double(high) / picture.height);
            cairo_save(cr);
            cairo_translate(cr, x + (cell - picture.width * scale) / 2, y + (high - picture.height * scale) / 2);
            cairo_scale(cr, scale, scale);
            cairo_set_source_surface(cr, image, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            // Restoring drops the translation and scale, so they do not carry over to the label or
            // the next item.
            cairo_restore(cr);
            cairo_surface_destroy(image);
        }
        style::useFont(cr, style::Font::Sans, 13);
        cairo_set_source_rgb(cr, 0.95, 0.95, 0.95);
        // The label's baseline sits 16 pixels below the cell, inside its 22-pixel strip.
        style::textAt(cr, items[i].label, x, y + high + 16);
    }
    return cairo_surface_write_to_png(sheet.surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}
