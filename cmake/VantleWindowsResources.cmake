# The resources of the Windows programs (resources/windows/): icon, manifest and version
# information, and for the show its setup dialog with the title picture. The icon and the
# picture are drawn by programs of a Linux build of the same source (make_icon,
# make_title_bitmap), named by VANTLE_HOST_BUILD.
set(VANTLE_HOST_BUILD "" CACHE PATH
    "A Linux build of this source; its drawn icon and dialog picture go into the programs")
enable_language(RC)

function(vantle_windows_resources target)
    if(NOT EXISTS ${VANTLE_HOST_BUILD}/resources/title.bmp)
        message(FATAL_ERROR "VANTLE_HOST_BUILD must name a Linux build that drew resources/title.bmp")
    endif()
    set(descriptions
        "vantle=Vantle, a real-time audiovisual show"
        "vantle-capture=Vantle's offline renderer")
    set(VANTLE_RC_DESCRIPTION "A tool of the Vantle show")
    foreach(entry ${descriptions})
        if(entry MATCHES "^${target}=(.*)$")
            set(VANTLE_RC_DESCRIPTION ${CMAKE_MATCH_1})
        endif()
    endforeach()
    set(VANTLE_RC_NAME ${target})
    set(VANTLE_RC_FILE_NAME ${target}.exe)
    set(VANTLE_RC_VERSION_DOTS ${PROJECT_VERSION}.0)
    string(REPLACE "." "," VANTLE_RC_VERSION_COMMAS ${VANTLE_RC_VERSION_DOTS})
    set(VANTLE_RC_ICON ${VANTLE_HOST_BUILD}/tools/package/icons/vantle.ico)
    set(folder ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources)
    set(VANTLE_RC_MANIFEST ${folder}/${target}.manifest)
    set(dialog ${PROJECT_SOURCE_DIR}/resources/setup_dialog.rc)
    set(picture ${VANTLE_HOST_BUILD}/resources/title.bmp)
    set(VANTLE_RC_DIALOG "")
    if(target STREQUAL "vantle")
        set(VANTLE_RC_DIALOG "#include \"${dialog}\"")
    endif()
    configure_file(${PROJECT_SOURCE_DIR}/resources/windows/program.manifest.in ${VANTLE_RC_MANIFEST} @ONLY)
    configure_file(${PROJECT_SOURCE_DIR}/resources/windows/program.rc.in ${folder}/${target}.rc @ONLY)
    target_sources(${target} PRIVATE ${folder}/${target}.rc)
    # The dialog's script names its picture title.bmp, found beside it in the host build.
    set_source_files_properties(${folder}/${target}.rc PROPERTIES
        INCLUDE_DIRECTORIES ${VANTLE_HOST_BUILD}/resources
        OBJECT_DEPENDS "${VANTLE_RC_ICON};${dialog};${picture}")
endfunction()
