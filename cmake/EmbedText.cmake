# Text files compiled into the library as string constants, so that they are kept, read and
# reviewed as the code they are (a page's scripts in JavaScript files of their own).
#
# Included, it defines tarvo_embed_text(TARGET NAMESPACE FILE...): each FILE (relative to the
# current source directory) becomes the header <its path under src/>.hpp in the build tree, on
# TARGET's include path, holding `inline constexpr std::string_view k<Stem>` in NAMESPACE; an
# edit of a file regenerates its header, and what includes it is compiled again. TARGET may be
# made in another directory: a target of this one makes the headers before TARGET compiles.
# Run with -P, it writes one header: -DINPUT=... -DSOURCE=... (its path under src/) -DOUTPUT=...
# -DNAME=... -DNAMESPACE=...

if(CMAKE_SCRIPT_MODE_FILE)
    file(READ "${INPUT}" text)
    # The file's last line break is no part of the program.
    string(REGEX REPLACE "\n$" "" text "${text}")
    set(delimiter "tarvo_text")
    string(FIND "${text}" ")${delimiter}\"" clash)
    if(NOT clash EQUAL -1)
        message(FATAL_ERROR "src/${SOURCE} holds the text that ends its literal: )${delimiter}\"")
    endif()
    file(WRITE "${OUTPUT}.part"
         "// Made from src/${SOURCE} at build time; edit that file, not this one.\n"
         "#pragma once\n\n#include <string_view>\n\nnamespace ${NAMESPACE} {\n\n"
         "inline constexpr std::string_view ${NAME} = R\"${delimiter}(${text})${delimiter}\";\n\n"
         "}  // namespace ${NAMESPACE}\n")
    # Replaced only when it changed, so an unchanged text compiles nothing again.
    file(COPY_FILE "${OUTPUT}.part" "${OUTPUT}" ONLY_IF_DIFFERENT)
    file(REMOVE "${OUTPUT}.part")
    return()
endif()

set(TARVO_EMBED_TEXT_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

function(tarvo_embed_text target namespace)
    set(root ${PROJECT_BINARY_DIR}/embedded)
    file(RELATIVE_PATH directory ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
    set(outputs)
    foreach(file IN LISTS ARGN)
        get_filename_component(stem ${file} NAME_WE)
        set(input ${CMAKE_CURRENT_SOURCE_DIR}/${file})
        set(output ${root}/${directory}/${file}.hpp)
        add_custom_command(
            OUTPUT ${output}
            COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DSOURCE=${directory}/${file}
                    -DOUTPUT=${output} -DNAME=k${stem} -DNAMESPACE=${namespace}
                    -P ${TARVO_EMBED_TEXT_SCRIPT}
            DEPENDS ${input} ${TARVO_EMBED_TEXT_SCRIPT}
            COMMENT "Embedding ${directory}/${file}"
            VERBATIM)
        list(APPEND outputs ${output})
    endforeach()
    string(MAKE_C_IDENTIFIER "${target}_embedded_${directory}" texts)
    add_custom_target(${texts} DEPENDS ${outputs})
    add_dependencies(${target} ${texts})
    target_include_directories(${target} PRIVATE ${root})
endfunction()
