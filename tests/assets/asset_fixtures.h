// Small fixtures shared by the asset tests: a scratch working folder with a DATA folder,
// pictures made on the spot, and a hidden SDL window with a GL context.
#pragma once

#include <SDL.h>
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"
#include "tools/writers/byte_writer.h"

// A fresh folder that the test works in; the previous working folder comes back after.
class ScratchFolder {
public:
    ScratchFolder() : folder_("vantle-assets") {
        char* previous = getcwd(nullptr, 0);
        previous_ = previous;
        std::free(previous);
        EXPECT_TRUE(folder_.ok());
        EXPECT_EQ(chdir(folder_.path().c_str()), 0);
    }
    ~ScratchFolder() {
        if (chdir(previous_.c_str()) != 0) std::perror("chdir");
    }
    // Writes a file relative to the folder, making its parent folders.
    void write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        std::filesystem::path parent = std::filesystem::path(name).parent_path();
        if (!parent.empty()) std::filesystem::create_directories(parent);
        ASSERT_TRUE(writeFileBytes(name, bytes)) << name;
    }
    void write(const std::string& name, const std::string& text) const {
        write(name, std::vector<std::uint8_t>(text.begin(), text.end()));
    }

private:
    TempFolder folder_;  // removed after the working folder has been left
    std::string previous_;
};

// A picture of one colour, 3 bytes per pixel.
inline std::vector<std::uint8_t> solidRgb(int width, int height, std::uint8_t r, std::uint8_t g,
                                          std::uint8_t b) {
    std::vector<std::uint8_t> rgb;
    for (int i = 0; i < width * height; ++i) rgb.insert(rgb.end(), {r, g, b});
    return rgb;
}

// A picture with smooth colour ramps, 3 bytes per pixel.
inline std::vector<std::uint8_t> rampRgb(int width, int height) {
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rgb.insert(rgb.end(), {static_cast<std::uint8_t>(x * 255 / width),
                                   static_cast<std::uint8_t>(y * 255 / height),
                                   static_cast<std::uint8_t>(128)});
    return rgb;
}

// Whether every channel of two pixel buffers differs by at most `tolerance`.
inline bool nearlyEqual(const std::uint8_t* a, const std::uint8_t* b, std::size_t count,
                        int tolerance) {
    for (std::size_t i = 0; i < count; ++i)
        if (std::abs(a[i] - b[i]) > tolerance) return false;
    return true;
}

// A hidden window with a current compatibility GL context (Xvfb and llvmpipe in tests).
class GlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("assets test", 0, 0, 64, 64,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        context_ = SDL_GL_CreateContext(window_);
        ASSERT_NE(context_, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        if (context_) SDL_GL_DeleteContext(context_);
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
    }

    // The RGBA pixels of level `level` of a texture object, as GL holds them.
    static std::vector<std::uint8_t> textureImage(unsigned name, int level = 0) {
        glBindTexture(GL_TEXTURE_2D, name);
        GLint width = 0, height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        if (!pixels.empty())
            glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    static GLint textureParameter(unsigned name, GLenum parameter) {
        glBindTexture(GL_TEXTURE_2D, name);
        GLint value = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, parameter, &value);
        return value;
    }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};
