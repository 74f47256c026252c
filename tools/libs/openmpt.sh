# libopenmpt (tracker modules), compiled from its own list of sources (Makefile.am): its
# autoconf script cannot cross-compile to WebAssembly and takes four times as long as this
# for Windows. No outside codecs: the show's modules need none. It reports errors with C++
# exceptions, so on the web it is built (and the show linked) with exception catching on.
lib_source=libopenmpt
lib_binary=libopenmpt-dev
lib_licences=(LICENSE)
lib_build() {
    local sources flags="-std=c++17 $CXXFLAGS -DLIBOPENMPT_BUILD -I. -Isrc -Icommon -Ibuild/svn_version"
    if [ "$target" = web ]; then
        flags+=" -sDISABLE_EXCEPTION_CATCHING=0"
        # Its header marks every API function `used` under emscripten, which exports them
        # all from the program; the show calls a few, and the linker drops the rest.
        sed -i 's/ __attribute__((used))$//' libopenmpt/libopenmpt_config.h
        grep -q 'EXPORT __attribute__((visibility("default")))$' libopenmpt/libopenmpt_config.h
    fi
    sources="$(grep -E '^MPT_FILES_(SRC_MPT|SRC_OPENMPT|COMMON|SOUNDBASE|SOUNDLIB|SOUNDDSP) \+= .*\.cpp' Makefile.am |
        awk '{print $3}')"
    sources+=$'\n'"libopenmpt/libopenmpt_c.cpp libopenmpt/libopenmpt_cxx.cpp"
    sources+=" libopenmpt/libopenmpt_ext_impl.cpp libopenmpt/libopenmpt_impl.cpp"
    if [ "$target" = windows ]; then
        # Most sources start with common/stdafx.h: precompiled once, it spares each of them
        # parsing it again (gcc takes common/stdafx.h.gch by itself; the objects are the same).
        # shellcheck disable=SC2086
        "${cxx[@]}" $flags -x c++-header common/stdafx.h -o common/stdafx.h.gch
    fi
    local file
    for file in $sources; do mkdir -p "$work/objects/$(dirname "$file")"; done
    # shellcheck disable=SC2086
    printf '%s\n' $sources | xargs -P "$jobs" -I{} "${cxx[@]}" $flags -c {} -o "$work/objects/{}.o"
    find "$work/objects" -name '*.o' | sort | xargs $ar rcs "$prefix/lib/libopenmpt.a"
    mkdir -p "$prefix/include/libopenmpt"
    cp libopenmpt/libopenmpt.h libopenmpt/libopenmpt_config.h libopenmpt/libopenmpt_version.h \
       "$prefix/include/libopenmpt/"
}
