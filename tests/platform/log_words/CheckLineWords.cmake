# Run with -DCXX=<compiler> -DSOURCE=<LineWords.cpp> -DINCLUDES=<dir|dir|...>: the literal form
# compiles, and each form whose words are not a literal with one "{}" per value does not.
set(flags -std=c++20 -fsyntax-only)
string(REPLACE "|" ";" include_dirs "${INCLUDES}")
foreach(dir IN LISTS include_dirs)
    list(APPEND flags -I${dir})
endforeach()

execute_process(COMMAND ${CXX} ${flags} ${SOURCE} RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the literal form does not compile:\n${errors}")
endif()
foreach(form RUNTIME_WORDS RUNTIME_ERROR_WORDS MISSING_VALUE EXTRA_VALUE)
    execute_process(COMMAND ${CXX} ${flags} -D${form} ${SOURCE}
                    RESULT_VARIABLE result ERROR_VARIABLE errors)
    if(result EQUAL 0)
        message(FATAL_ERROR "${form}: a line's words that are not a checked literal compiled")
    endif()
endforeach()
message(STATUS "only literal words with one {} per value compile")
