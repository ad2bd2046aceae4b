# Shared compile settings for every target of ours.

include(GNUInstallDirs)
find_package(Threads REQUIRED)

if(TARVO_SANITIZE)
    # GCC's `undefined` leaves out float-cast-overflow: a double out of an integer's range
    # converts to nothing defined (0 on x86-64), so that check is asked for by name.
    add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined,float-cast-overflow)
    add_link_options(-fsanitize=address,undefined,float-cast-overflow)
    # Every test program runs through this: it repeats a run whose only fault is
    # LeakSanitizer's own tracer crashing at exit, after the test passed.
    set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tests/sanitizers/run-test)
endif()
if(TARVO_SANITIZE_THREAD)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()

# Test, benchmark, tool and example programs each link the library's whole static archive and
# its dependencies, about a hundred links a build: mold makes each a fraction of a second where
# the default linker takes seconds (far more with the sanitizers' debug information). The shared
# libraries and their modules keep the default linker that their export lists are checked with.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=mold TARVO_HAS_MOLD)
if(TARVO_HAS_MOLD)
    add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-fuse-ld=mold>)
endif()

function(tarvo_compile_options target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        # GCC 12 at -O3 reports libstdc++'s own copies as overlapping or overflowing
        # (`"text" + std::string(...)`, vector copies; GCC bugs 105329, 106199), and the
        # strings of a default-constructed temporary as maybe uninitialized: false positives
        # that would fail every Release build. The -O2 builds keep these warnings.
        target_compile_options(${target} PRIVATE
                               $<$<CONFIG:Release>:-Wno-restrict -Wno-stringop-overflow
                                                   -Wno-maybe-uninitialized>)
    endif()
    if(TARVO_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    if(TARVO_SANITIZE OR TARVO_SANITIZE_THREAD)
        # GCC 12 reports false maybe-uninitialized warnings on std::optional<std::string>
        # once the sanitizers instrument the code.
        target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
    endif()
endfunction()

# tarvo_library(NAME): the shared library NAME (file libNAME.so, exported and installed as
# SDKTarvo::NAME), the one target a host sees, and NAME_internal, a static library of every
# source of that deliverable compiled with hidden symbols, from which the shared one is built
# whole. Subsystem directories add their sources to NAME_internal; tests, tools and benchmarks
# link it to reach the internals. Public headers live in include/NAME/, laid out like src/, so
# that our own code includes them by the same path as any other header ("platform/Log.hpp")
# and a host by <NAME/platform/Log.hpp>.
function(tarvo_library name)
    set(internal ${name}_internal)
    add_library(${internal} STATIC)
    set_target_properties(${internal} PROPERTIES CXX_VISIBILITY_PRESET hidden
                                                 VISIBILITY_INLINES_HIDDEN ON)
    target_include_directories(${internal} PUBLIC ${PROJECT_SOURCE_DIR}/include
                                                  ${PROJECT_BINARY_DIR}/include
                                                  ${PROJECT_SOURCE_DIR}/include/${name}
                                                  ${PROJECT_SOURCE_DIR}/src)
    tarvo_compile_options(${internal})
    # Under a unity build its sources are batched by tarvo_library_unity_groups().
    set_target_properties(${internal} PROPERTIES UNITY_BUILD_MODE GROUP)

    # A target needs a source of its own; the code comes whole from the static library.
    set(placeholder ${PROJECT_BINARY_DIR}/${name}_shared.cpp)
    file(CONFIGURE OUTPUT ${placeholder} CONTENT "// ${name}: the static library, linked whole.\n")
    add_library(${name} SHARED ${placeholder})
    # libNAME.so.1 while the interface keeps to major version 1.
    set_target_properties(${name} PROPERTIES VERSION ${PROJECT_VERSION}
                                             SOVERSION ${PROJECT_VERSION_MAJOR})
    target_link_libraries(${name} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${internal}>")
    # Every dependency of the library is linked into it; nothing is left for the host to supply.
    target_link_options(${name} PRIVATE -Wl,--no-undefined
                        -Wl,--version-script=${PROJECT_SOURCE_DIR}/cmake/exports.map)
    set_target_properties(${name} PROPERTIES LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/exports.map)
    # The public headers are C++20: a host that sets no standard of its own gets it from here.
    target_compile_features(${name} PUBLIC cxx_std_20)
    target_link_libraries(${name} PUBLIC Threads::Threads)
    target_include_directories(${name} PUBLIC
        $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
        $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/include>
        $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
    add_library(SDKTarvo::${name} ALIAS ${name})
endfunction()

# tarvo_library_unity_groups(NAME...): under a unity build, the sources of NAME_internal compile
# in batches from one directory, of at most the batch size every other target uses (CMake's
# eight unless CMAKE_UNITY_BUILD_BATCH_SIZE says otherwise). A test program takes from the static archive
# only the objects it reaches, and a batch is one object: batches from one directory keep what a
# test reaches close to what it uses. The Linux adapters (src/platform/linux) stay one object
# each, for they are where GTK, WebKit, the system services and the other shared libraries come
# in: a batch holding one of them would bring its libraries into every test process that reaches
# a neighbour, and a process per test case would pay for loading them (several times the run's
# time under the sanitizers). Sources outside a group compile alone.
function(tarvo_library_unity_groups)
    if(NOT CMAKE_UNITY_BUILD)
        return()
    endif()
    foreach(name IN LISTS ARGN)
        set(internal ${name}_internal)
        get_target_property(sources ${internal} SOURCES)
        get_target_property(batch_size ${internal} UNITY_BUILD_BATCH_SIZE)
        foreach(source IN LISTS sources)
            cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${PROJECT_SOURCE_DIR})
            cmake_path(RELATIVE_PATH source BASE_DIRECTORY ${PROJECT_SOURCE_DIR}/src
                       OUTPUT_VARIABLE relative)
            if(relative MATCHES "^platform/linux/")
                continue()
            endif()
            cmake_path(GET relative PARENT_PATH directory)
            string(MAKE_C_IDENTIFIER "dir_${directory}" key)
            if(NOT DEFINED count_${key})
                set(count_${key} 0)
            endif()
            math(EXPR batch "${count_${key}} / ${batch_size}")
            math(EXPR count_${key} "${count_${key}} + 1")
            set_source_files_properties(${source} TARGET_DIRECTORY ${internal}
                                        PROPERTIES UNITY_GROUP ${key}_${batch})
        endforeach()
    endforeach()
endfunction()

# tarvo_check_library_sources(NAME...): the shared libraries hold only their placeholder; a
# source added to one of them instead of to NAME_internal would be built with visible symbols
# and missed by the tests, so it stops the configuration.
function(tarvo_check_library_sources)
    foreach(name IN LISTS ARGN)
        get_target_property(sources ${name} SOURCES)
        list(LENGTH sources count)
        if(NOT count EQUAL 1)
            message(FATAL_ERROR "Sources go to ${name}_internal, not to the shared library "
                                "${name}: ${sources}")
        endif()
    endforeach()
endfunction()

# tarvo_public_header_check(): one object library that compiles every public header alone,
# with nothing but the public include roots on the path, so a header that needs another one it
# does not include, or an internal header, fails the build.
function(tarvo_public_header_check)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/include
         ${PROJECT_SOURCE_DIR}/include/*.hpp)
    list(APPEND headers sdktarvo/Version.hpp)
    set(sources)
    foreach(header IN LISTS headers)
        string(MAKE_C_IDENTIFIER ${header} stem)
        set(source ${PROJECT_BINARY_DIR}/public-header-check/${stem}.cpp)
        file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n")
        list(APPEND sources ${source})
    endforeach()
    add_library(public_header_check OBJECT ${sources})
    # Each header alone is the point: a unity build would let one lean on another.
    set_target_properties(public_header_check PROPERTIES UNITY_BUILD OFF)
    target_include_directories(public_header_check PRIVATE ${PROJECT_SOURCE_DIR}/include
                                                           ${PROJECT_BINARY_DIR}/include)
    target_compile_options(public_header_check PRIVATE -Wall -Wextra -Wpedantic -Werror)
endfunction()

# tarvo_test(NAME SOURCE... [LIBS LIB...] [COST SECONDS]): a GoogleTest program, each case a
# ctest test. COST, about how long one of its cases takes, lets a parallel ctest that has not
# yet timed a run (a fresh clone) start the longest first, rather than at the end, where the
# last of them would run alone.
function(tarvo_test name)
    cmake_parse_arguments(T "" "COST" "LIBS" ${ARGN})
    add_executable(${name} ${T_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE sdktarvo_internal tarvo_build_tree_modules GTest::gtest
                                          GTest::gmock GTest::gtest_main ${T_LIBS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    # The modules the library opens on first use, which no link names.
    add_dependencies(${name} tarvo_modules)
    # Every test case runs as a process of its own, and the library's dependencies bring about
    # three hundred shared libraries that a process would load and relocate even when its code
    # calls none of them (seconds per process under the sanitizers); each test program keeps
    # only the libraries it uses.
    target_link_options(${name} PRIVATE LINKER:--as-needed)
    # Nor is it position-independent: under the sanitizers, whose checks' data points at file
    # names and types, a position-independent test program has over a million relocations to
    # apply at every start, about a third of the time a test case takes.
    target_link_options(${name} PRIVATE -no-pie)
    tarvo_compile_options(${name})
    # The test's own code is compiled without optimization (and, under the sanitizers, at a
    # fraction of the instrumented -O1's compile time): optimizing it finds nothing more, and the
    # library it links is built as the configuration builds it.
    target_compile_options(${name} PRIVATE -O0)
    if(T_COST)
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES COST ${T_COST})
    else()
        gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
    endif()
endfunction()
