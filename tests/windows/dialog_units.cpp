// Prints the dialog base units of the setup dialog's font ("MS Sans Serif", 8 points) as
// Windows derives them for a dialog: the average width of the 52 Latin letters, rounded,
// and the font's height, in pixels. The live tests turn the template's dialog units into
// the pixels where each control must appear with them. Usage: dialog-units.exe
#include "platform/windows_api.h"

#include <cstdio>

int main() {
    HDC screen = GetDC(nullptr);
    const int height = -MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72);
    HFONT font = CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");
    if (!font) return 1;
    HGDIOBJ previous = SelectObject(screen, font);
    TEXTMETRICW metrics;
    SIZE letters;
    const wchar_t alphabet[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const bool measured = GetTextMetricsW(screen, &metrics) &&
                          GetTextExtentPoint32W(screen, alphabet, 52, &letters);
    SelectObject(screen, previous);
    DeleteObject(font);
    ReleaseDC(nullptr, screen);
    if (!measured) return 1;
    std::printf("%ld %ld\n", (letters.cx / 26 + 1) / 2, metrics.tmHeight);
    return 0;
}
