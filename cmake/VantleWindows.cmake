# The Windows build (cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# -DVANTLE_WINDOWS_LIBS=<prefix> -DVANTLE_HOST_BUILD=<Linux build folder>): the libraries
# come from the static builds of tools/libs/build.sh windows, under the names the folders
# link; what the Linux build makes with its own tools (the dialog's title picture, the
# contact sheet's type) comes from its build folder.
if(NOT VANTLE_WINDOWS_LIBS OR NOT EXISTS ${VANTLE_WINDOWS_LIBS}/complete)
    message(FATAL_ERROR "VANTLE_WINDOWS_LIBS must name the prefix tools/libs/build.sh windows built")
endif()
if(NOT VANTLE_HOST_BUILD OR NOT EXISTS ${VANTLE_HOST_BUILD}/CMakeCache.txt)
    message(FATAL_ERROR "VANTLE_HOST_BUILD must name the Linux build folder (build/)")
endif()

# Linked statically, the programs import only Windows' own DLLs (no libstdc++, libgcc or
# winpthread DLL beside them). <windows.h> keeps its min and max macros and its rarely
# used parts to itself. access() ignores X_OK as POSIX systems read it for folders, where
# the runtime would refuse the mode.
add_link_options(-static)
add_compile_definitions(NOMINMAX WIN32_LEAN_AND_MEAN __USE_MINGW_ACCESS)
enable_language(RC)  # resource scripts (resources/windows/), compiled by windres
# <GL/gl.h> with the extensions' constants, as on Linux.
include_directories(SYSTEM BEFORE ${PROJECT_SOURCE_DIR}/platform/win32_gl)

set(libs ${VANTLE_WINDOWS_LIBS})
set(windows_lib ${libs}/lib)
# SDL2 and the system libraries its static build calls.
set(sdl2 ${windows_lib}/libSDL2.a setupapi winmm imm32 version ole32 oleaut32 uuid user32 gdi32 shell32)
set(archives ${windows_lib}/libjpeg.a ${windows_lib}/libminizip.a ${windows_lib}/libz.a)
vantle_prefix_library(PkgConfig::VANTLE_SDL2 ${libs} ${sdl2})
vantle_prefix_library(PkgConfig::VANTLE_AUDIO ${libs} ${sdl2} ${windows_lib}/libopenmpt.a ${windows_lib}/libmpg123.a shlwapi)
vantle_prefix_library(PkgConfig::VANTLE_ASSET_LIBS ${libs} ${archives})
vantle_prefix_library(PkgConfig::VANTLE_WRITER_ARCHIVES ${libs} ${archives})
vantle_prefix_library(PkgConfig::VANTLE_PNG ${libs} ${windows_lib}/libpng.a ${windows_lib}/libz.a)
# The capture tool's minimal FFmpeg (tools/libs/ffmpeg.sh), in link order; bcrypt for
# libavutil's random seed.
set(ffmpeg avformat avcodec swscale swresample avutil)
list(TRANSFORM ffmpeg REPLACE "(.+)" "${windows_lib}/lib\\1.a")
vantle_prefix_library(PkgConfig::VANTLE_FFMPEG ${libs} ${ffmpeg} bcrypt)
