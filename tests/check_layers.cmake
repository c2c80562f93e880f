# What may include what (HACKING.md): the platform never reaches into a front end, the two front
# ends never into each other, and only their main.cpp into the platform; the simulator stands
# beside them.
function(refuse dir regex why)
    file(GLOB_RECURSE files ${DIR}/${dir}/*.h ${DIR}/${dir}/*.cpp)
    foreach(f ${files})
        if(f MATCHES "/main\\.cpp$")
            continue()
        endif()
        file(STRINGS ${f} hits REGEX "#[ \t]*include[ \t]*\"(${regex})/")
        if(hits)
            message(SEND_ERROR "${f}: ${why}: ${hits}")
        endif()
    endforeach()
endfunction()

refuse(core "platform|gui|cli|sim|report" "the core includes nothing above it")
refuse(platform "gui|cli|sim" "the platform includes no front end")
refuse(gui "platform|cli|sim" "a window reaches the platform only through ports")
refuse(cli "platform|gui|sim|report" "a command reaches the platform only through ports")
refuse(report "gui|cli|sim" "the report's drawing serves both front ends")
refuse(sim "gui|cli" "the simulator is a program of its own, beside the front ends")
