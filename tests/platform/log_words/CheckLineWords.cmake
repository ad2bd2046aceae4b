# Run with -DCXX=<compiler> -DSOURCE=<file.cpp> -DINCLUDES=<dir|dir|...> -DFORMS=<NAME|NAME|...>:
# the source as it stands compiles, and with each form defined it does not (words that are not
# a checked literal).
set(flags -std=c++20 -fsyntax-only)
string(REPLACE "|" ";" include_dirs "${INCLUDES}")
foreach(dir IN LISTS include_dirs)
    list(APPEND flags -I${dir})
endforeach()

execute_process(COMMAND ${CXX} ${flags} ${SOURCE} RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the literal form does not compile:\n${errors}")
endif()
string(REPLACE "|" ";" forms "${FORMS}")
foreach(form IN LISTS forms)
    execute_process(COMMAND ${CXX} ${flags} -D${form} ${SOURCE}
                    RESULT_VARIABLE result ERROR_VARIABLE errors)
    if(result EQUAL 0)
        message(FATAL_ERROR "${form}: words that are not a checked literal compiled")
    endif()
endforeach()
message(STATUS "only checked literal words compile")
