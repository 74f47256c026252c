// Extension queries of the current GL context: the swap interval and multitexture.
#pragma once

#include <string>

struct GlExtensions {
    using ActiveTextureFn = void (*)(unsigned int unit);

    bool multitexture = false;                  // GL_ARB_multitexture is listed
    ActiveTextureFn glActiveTextureARB = nullptr;  // fetched only when multitexture is true

    // Whether `name` is a whole word of the current context's GL_EXTENSIONS string.
    static bool has(const std::string& name);
    // The same test on a given extension string.
    static bool listContains(const char* extensions, const std::string& name);

    void setSwapInterval(int interval);
    void detectMultitexture();
    void loadActiveTexture();
};

// The process's one instance.
GlExtensions& glExtensions();
