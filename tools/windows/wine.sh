# Runs the Windows build's programs under Wine for the tests and benchmarks (sourced, after
# `root` is set). Every run uses the build's own Wine prefix (never ~/.wine), no debugging
# output and no prompt to install Mono or Gecko, Mesa's software rasterizer (Wine's
# opengl32 reaches it through GLX), an X server of its own, and a HOME of its own whose
# .asoundrc gives ALSA a null device, so that Windows' sound (WASAPI) opens and plays
# without a sound card. The Linux programs run beside them the same way.
windows_build="$root/build-windows"
export WINEPREFIX="$windows_build/wine-prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=;mshtml="
export LIBGL_ALWAYS_SOFTWARE=1
wine_home="$windows_build/wine-home"

# Makes the prefix once per build folder (about 20 s), with Debian's Wine fonts in its
# Fonts folder so that dialogs lay out as their dialog units say (Tahoma).
wine_prefix() {
    [ -f "$WINEPREFIX/ready" ] && return 0
    rm -rf "$WINEPREFIX"
    mkdir -p "$wine_home"
    printf 'pcm.!default { type null }\n' >"$wine_home/.asoundrc"
    HOME="$wine_home" DISPLAY='' wine wineboot --init >/dev/null 2>&1
    HOME="$wine_home" wineserver -w
    cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
    touch "$WINEPREFIX/ready"
}

# A copy of the prefix whose display is at 150 % (144 dots per inch), made once per build
# folder; its path is in wine_prefix_144dpi.
wine_prefix_144dpi="$windows_build/wine-prefix-144dpi"
wine_prefix_144dpi() {
    [ -f "$wine_prefix_144dpi/ready" ] && return 0
    wine_prefix
    rm -rf "$wine_prefix_144dpi"
    cp -a "$WINEPREFIX" "$wine_prefix_144dpi"
    rm -f "$wine_prefix_144dpi/ready"
    for key in 'HKCU\Control Panel\Desktop' 'HKCC\Software\Fonts'; do
        HOME="$wine_home" DISPLAY='' WINEPREFIX="$wine_prefix_144dpi" \
            wine reg add "$key" /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
    done
    HOME="$wine_home" WINEPREFIX="$wine_prefix_144dpi" wineserver -w
    touch "$wine_prefix_144dpi/ready"
}

# wine_run [--screen WxH] PROGRAM.exe ARGS...: the program under Wine on an X server of its
# own (default 1280x1024), with Windows' own sound output; its exit status. The X server
# stays until Wine's own processes have ended too, so they end quietly.
wine_run() {
    local screen=1280x1024
    if [ "$1" = --screen ]; then screen="$2"; shift 2; fi
    wine_prefix
    env -u SDL_AUDIODRIVER HOME="$wine_home" xvfb-run -a -s "-screen 0 ${screen}x24" \
        sh -c 'wine "$@"; status=$?; wineserver -w; exit $status' wine "$@"
}

# linux_run PROGRAM ARGS...: a Linux program of build/ on an X server of its own, silent.
linux_run() {
    SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
}

# Ends the prefix's Wine processes (its wineserver lingers a few seconds after a program).
wine_stop() { wineserver -k 2>/dev/null || true; }

# The zip of tools/windows.sh unpacked into folder $1, as a viewer unpacks it.
unpack_zip() {
    rm -rf "$1"
    mkdir -p "$1"
    (cd "$1" && cmake -E tar xf "$(ls "$windows_build"/vantle-*-windows-x64.zip)")
}
