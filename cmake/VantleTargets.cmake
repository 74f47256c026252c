# Shared build settings of the project's targets.

# Warnings for our own code; the build stays free of them.
function(vantle_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow
                           -Wno-unused-parameter)
endfunction()

# A static library of every .cpp file in the calling folder (main.cpp excluded). Further
# arguments are regular expressions of file names to leave out as well.
function(vantle_folder_library name)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    foreach(pattern ${ARGN})
        list(FILTER sources EXCLUDE REGEX "${pattern}")
    endforeach()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    vantle_warnings(${name})
endfunction()

# One GoogleTest executable per .cpp file of `sources` (a list), named
# test_<folder>_<file>, registered with CTest. Extra arguments are libraries to link.
# GL tests create their own context; CTest runs under xvfb-run when no display is set.
function(vantle_test_files folder sources)
    foreach(source ${sources})
        get_filename_component(stem ${source} NAME_WE)
        set(name test_${folder}_${stem})
        add_executable(${name} ${source})
        target_link_libraries(${name} PRIVATE GTest::gtest_main GTest::gmock ${ARGN})
        target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
        target_compile_definitions(${name} PRIVATE
            VANTLE_BINARY_DIR="${PROJECT_BINARY_DIR}" VANTLE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
        vantle_warnings(${name})
        gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
            WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR} PROPERTIES TIMEOUT 300)
    endforeach()
endfunction()

# A test executable for every .cpp file in the calling folder (see vantle_test_files).
function(vantle_test_folder folder)
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    vantle_test_files(${folder} "${sources}" ${ARGN})
endfunction()

# The programs land in the build folder's top, beside the DATA folder the build writes,
# so `build/vantle` runs from `build/`; they install into <prefix>/bin and know the
# project's version (VANTLE_VERSION).
function(vantle_program target)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
    target_compile_definitions(${target} PRIVATE VANTLE_VERSION="${PROJECT_VERSION}")
    vantle_warnings(${target})
    install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

# The imported target PkgConfig::<name> of the given pkg-config modules. A cross build
# (cmake/VantleWeb.cmake, cmake/VantleWindows.cmake) defines these targets itself from the
# libraries it built, and then the host's pkg-config is not asked.
function(vantle_pkg_libs name)
    if(NOT TARGET PkgConfig::${name})
        pkg_check_modules(${name} REQUIRED IMPORTED_TARGET ${ARGN})
    endif()
endfunction()

# For the cross builds: an imported target, named as vantle_pkg_libs names them, of static
# libraries that tools/libs/build.sh built into `prefix` (the further arguments: the
# libraries' files and the system libraries they need).
function(vantle_prefix_library name prefix)
    set(include_dirs ${prefix}/include)
    foreach(folder minizip SDL2)  # headers included without their folder's name
        if(EXISTS ${prefix}/include/${folder})
            list(APPEND include_dirs ${prefix}/include/${folder})
        endif()
    endforeach()
    add_library(${name} INTERFACE IMPORTED GLOBAL)
    set_target_properties(${name} PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES "${include_dirs}" INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()
