// The file system through Windows' wide-character calls, so that a folder of any name
// (C:\Users\Zoë\Demos) works whatever the system's code page. Results use '/', which every
// Windows call takes as well as '\'.
#include "platform/file_system.h"
#include "platform/platform.h"
#include "platform/wide_text_win32.h"
#include "platform/windows_api.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

namespace platform::fs {
namespace {

// Turns every backslash into a slash, so "C:\Users\Demos" becomes "C:/Users/Demos"; the results
// below pass through it so that callers only ever see '/'.
std::string withSlashes(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

}  // namespace

// Any path whose attributes can be read counts, a folder as well as a file; a failure for any
// reason, access denied included, reads as absent.
bool exists(const std::string& path) {
    return GetFileAttributesW(widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::string> entryNames(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileW(widen((folder.empty() ? "." : folder) + "/*").c_str(), &entry);
    // A folder that is missing or cannot be listed gives an empty list.
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::string name = narrow(entry.cFileName);
        if (name != "." && name != "..") names.push_back(name);
    } while (FindNextFileW(search, &entry));
    FindClose(search);
    return names;
}

bool isReadableFile(const std::string& path) {
    const HANDLE file = CreateFileW(widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;  // also a folder: it needs another flag
    // FILE_TYPE_DISK tells a file on disk apart from a device or a pipe that also opens by name.
    const bool regular = GetFileType(file) == FILE_TYPE_DISK;
    CloseHandle(file);
    return regular;
}

std::string canonical(const std::string& path) {
    const std::wstring wide = widen(path);
    std::wstring full(MAX_PATH, L'\0');
    // When the buffer is too small, GetFullPathNameW returns the size needed including the
    // terminator; otherwise it returns the length without it.
    DWORD length = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    // A length of at least the buffer's size means the first call did not fit, so the buffer grows
    // to the reported size and the call is made again.
    if (length >= full.size()) {
        full.resize(length);
        length = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    }
    // Zero means the call failed, and the path is handed back unchanged.
    if (length == 0) return path;
    full.resize(length);
    std::string result = withSlashes(narrow(full));
    while (result.size() > 3 && result.back() == '/') result.pop_back();
    return result;
}

std::string programFolder() {
    std::wstring path(MAX_PATH, L'\0');
    // GetModuleFileNameW returns the buffer's full size when the name was cut short, so the buffer
    // doubles (260, 520, 1040, and so on) until the length is less than the size.
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return "";
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);  // cut short: try a longer buffer
    }
    const std::string program = withSlashes(narrow(path));
    // Keeps everything before the last '/', so "C:/Games/vantle.exe" gives "C:/Games".
    return program.substr(0, program.rfind('/'));
}

std::string rootFolder(const std::string& first) {
    if (first.empty()) return "/";
    // Only a letter of either case followed by ':' counts as a drive: "c:" gives "c:/", while
    // "DATA" and "C:x" give "", meaning relative.
    const bool drive = first.size() == 2 && first[1] == ':' &&
                       ((first[0] >= 'A' && first[0] <= 'Z') || (first[0] >= 'a' && first[0] <= 'z'));
    return drive ? first + "/" : "";
}

std::string environmentValue(const char* name) {
    const wchar_t* value = _wgetenv(widen(name).c_str());
    return value ? narrow(value) : "";
}

}  // namespace platform::fs

namespace platform {

std::FILE* openFile(const std::string& path, const char* mode) {
    return _wfopen(widen(path).c_str(), widen(mode).c_str());
}

bool fileSize(const std::string& path, std::uint64_t& size) {
    WIN32_FILE_ATTRIBUTE_DATA info;
    if (!GetFileAttributesExW(widen(path).c_str(), GetFileExInfoStandard, &info)) return false;
    // The two 32-bit halves are joined, so high 1 and low 0 give 4294967296; `size` is left
    // untouched when the call fails.
    size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    return true;
}

int createFileDescriptor(const std::string& path) {
    // _O_BINARY writes bytes without newline translation, and _O_NOINHERIT keeps the descriptor
    // from programs this one starts.
    return _wopen(widen(path).c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT,
                  _S_IREAD | _S_IWRITE);
}

bool replaceFile(const std::string& from, const std::string& to) {
    if (MoveFileExW(widen(from).c_str(), widen(to).c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    // MoveFileExW reports through GetLastError, not errno, so access denied becomes EACCES and
    // every other failure becomes EIO.
    errno = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
    return false;
}

bool removeFile(const std::string& path) { return DeleteFileW(widen(path).c_str()) != 0; }

}  // namespace platform

namespace platform {

std::string whyNotWritable(const std::string& path) {
    const std::wstring wide = widen(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) return "it is a folder";
        if (attributes & FILE_ATTRIBUTE_READONLY) return "the file is read-only";
        // Opened for writing and closed again, changing nothing: the file's security and a
        // program holding it open answer here.
        const HANDLE file = CreateFileW(wide.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return "it cannot be opened for writing";
        const bool regular = GetFileType(file) == FILE_TYPE_DISK;
        CloseHandle(file);
        return regular ? "" : "not a regular file";
    }
    // Either separator ends the folder's part, and the separator is kept, so "C:/out/x.txt" checks
    // "C:/out/" and "C:/x" checks the root "C:/".
    const std::size_t separator = path.find_last_of("/\\");
    std::string folder = separator == std::string::npos ? "." : path.substr(0, separator + 1);
    // A drive-relative name such as "D:x.txt" checks "D:.", the current folder of drive D; any
    // other name without a separator checks ".".
    if (separator == std::string::npos && path.size() >= 2 && path[1] == ':') folder = path.substr(0, 2) + ".";
    const DWORD folderAttributes = GetFileAttributesW(widen(folder).c_str());
    if (folderAttributes == INVALID_FILE_ATTRIBUTES || !(folderAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return "no such folder";
    return "";
}

}  // namespace platform
