// The message boxes a piece of code showed: with VANTLE_MESSAGEBOX set, boxes print a
// "[title] text" line on stderr instead of waiting for an answer.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

inline std::vector<std::string> boxesShownBy(const std::function<void()>& action) {
    testing::internal::CaptureStderr();
    action();
    std::istringstream lines(testing::internal::GetCapturedStderr());
    std::vector<std::string> boxes;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] == '[') boxes.push_back(line);
    return boxes;
}
