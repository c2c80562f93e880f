# The configurator's start maps no library that only a later action needs: those come with the
# port module, loaded at the first use of one of its ports.
execute_process(COMMAND ${READELF} -d ${PROGRAM} OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT dynamic MATCHES "NEEDED")
    message(FATAL_ERROR "${PROGRAM}: its dynamic section cannot be read")
endif()
foreach(library libQt6Network libmodbus libcrypto libarchive libnettle)
    if(dynamic MATCHES "\\[${library}\\.so")
        message(SEND_ERROR "${PROGRAM} loads ${library} at start")
    endif()
endforeach()
