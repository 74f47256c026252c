# SDL2's static library with what the show uses: video (window, OpenGL context, events),
# audio, threads and timers; no renderer, joysticks, haptics or sensors.
lib_source=libsdl2
lib_binary=libsdl2-dev
lib_licences=(LICENSE.txt)
lib_build() {
    cmake_configure -S . -B "$work/build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="$CFLAGS" \
        -DCMAKE_INSTALL_PREFIX="$work/install" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
        -DSDL2_DISABLE_SDL2MAIN=ON -DSDL_RENDER=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF \
        -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF \
        -DSDL_VULKAN=OFF -DSDL_OPENGLES=OFF
    cmake --build "$work/build" --parallel "$jobs"
    cmake --install "$work/build" >/dev/null
    cp -r "$work/install/include/SDL2" "$prefix/include/"
    cp "$work/install/lib/libSDL2.a" "$prefix/lib/"
}
