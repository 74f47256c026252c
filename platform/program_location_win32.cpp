// The program's file from the module's own file name, and absolute paths through the
// standard library; both as UTF-8 with '/' between the parts, as the rest of the layer
// writes paths.
#include "platform/program_location.h"

#include <windows.h>

#include <filesystem>
#include <vector>

namespace platform {
namespace {

std::string utf8(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size, nullptr, nullptr);
    return text;
}

std::string withSlashes(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

}  // namespace

std::string canonicalPath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(std::filesystem::u8path(path), error);
    if (error) return path;
    std::string normal = withSlashes(utf8(canonical.wstring()));
    while (normal.size() > 1 && normal.back() == '/' && normal[normal.size() - 2] != ':') normal.pop_back();
    return normal;
}

std::string programPath() {
    std::vector<wchar_t> name(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) return "";
        if (length < name.size()) return withSlashes(utf8(std::wstring(name.data(), length)));
        name.resize(name.size() * 2);
    }
}

}  // namespace platform
