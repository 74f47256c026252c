// UTF-8, the show's text everywhere, to and from the UTF-16 of Windows' wide-character calls.
#pragma once

#include <string>

namespace platform {

std::wstring widen(const std::string& text);
std::string narrow(const std::wstring& text);

}  // namespace platform
