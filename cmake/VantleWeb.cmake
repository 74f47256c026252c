# The web build (emcmake cmake ... -DVANTLE_WEB_LIBS=<prefix>): the libraries come from
# the WebAssembly builds of tools/libs/build.sh web, under the names the folders link.
if(NOT VANTLE_WEB_LIBS OR NOT EXISTS ${VANTLE_WEB_LIBS}/complete)
    message(FATAL_ERROR "VANTLE_WEB_LIBS must name the prefix tools/libs/build.sh web built")
endif()

set(web_lib ${VANTLE_WEB_LIBS}/lib)
vantle_prefix_library(PkgConfig::VANTLE_ASSET_LIBS ${VANTLE_WEB_LIBS}
                      ${web_lib}/libjpeg.a ${web_lib}/libminizip.a ${web_lib}/libz.a)
vantle_prefix_library(PkgConfig::VANTLE_AUDIO ${VANTLE_WEB_LIBS} ${web_lib}/libopenmpt.a)

# Our own code never throws; libopenmpt catches its own exceptions, so the program links
# the exception-catching runtime while the show's objects stay free of it (the calls that
# wait for the browser must not pass through the exception wrappers).
set(VANTLE_WEB_LINK_OPTIONS
    -sDISABLE_EXCEPTION_CATCHING=0
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
    -sEXIT_RUNTIME=1
    -sENVIRONMENT=web
    -sINVOKE_RUN=1)
