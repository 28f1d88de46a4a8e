# Installs the build folder BUILD into a fresh prefix under the temporary folder, away from any source or
# build tree whose content folder the program could find instead, and runs the installed program from there.
if(DEFINED ENV{TMPDIR})
    set(temp "$ENV{TMPDIR}")
else()
    set(temp "/tmp")
endif()
# The program names folders by its resolved location.
file(REAL_PATH "${temp}" temp)
string(RANDOM LENGTH 12 suffix)
set(prefix "${temp}/hullbreaker-install-${suffix}")

execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${prefix}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
    execute_process(COMMAND "${prefix}/bin/hullbreaker" --frames 5 WORKING_DIRECTORY "${temp}"
                    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
endif()
file(REMOVE_RECURSE "${prefix}")

if(NOT result EQUAL 0)
    message(FATAL_ERROR "install or installed run failed (${result}):\n${output}")
endif()
string(FIND "${output}" "Content bundle folder: ${prefix}/share/hullbreaker/content/Bundle" found)
if(found EQUAL -1)
    message(FATAL_ERROR "the installed program did not use the installed bundle:\n${output}")
endif()
