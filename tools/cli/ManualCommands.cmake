# Writes the COMMANDS section of pandrel-cli's manual page (a help2man include file) from the
# program's own "COMMAND --help", so the page describes every command the program has.
# cmake -DPROGRAM=<pandrel-cli> -DOUTPUT=<file> -P ManualCommands.cmake

execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE tool_help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --help failed: ${status}")
endif()

# The commands are the lines of the "Commands:" block, up to the blank line that ends it.
string(REGEX MATCH "Commands:\n([^\n]+\n)+" block "${tool_help}")
string(REGEX MATCHALL "\n  [a-z]+ " names "${block}")

set(text "[COMMANDS]\n")
foreach(name ${names})
    string(STRIP "${name}" name)
    execute_process(COMMAND ${PROGRAM} ${name} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${PROGRAM} ${name} --help failed: ${status}")
    endif()
    # Roff takes a backslash as an escape and a leading dot or quote as a request.
    string(REPLACE "\\" "\\e" help "${help}")
    string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
    string(APPEND text ".SS ${name}\n.nf\n${help}.fi\n")
endforeach()
file(WRITE ${OUTPUT} "${text}")
