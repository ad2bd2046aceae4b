# Shared compile settings for every target of ours.

if(TARVO_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

function(tarvo_compile_options target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
    if(TARVO_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    if(TARVO_SANITIZE)
        # GCC 12 reports false maybe-uninitialized warnings on std::optional<std::string>
        # once the sanitizers instrument the code.
        target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
    endif()
endfunction()

# tarvo_test(NAME source... [LIBS lib...]): one GoogleTest executable registered with CTest.
function(tarvo_test name)
    cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
    add_executable(${name} ${T_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE sdktarvo GTest::gtest GTest::gmock GTest::gtest_main
                                          ${T_LIBS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    tarvo_compile_options(${name})
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
