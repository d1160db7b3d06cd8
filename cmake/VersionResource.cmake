# kolve_version_resource(TARGET FILE_NAME DESCRIPTION): on Windows, gives the program or
# library a VERSIONINFO resource with the project version as its "FileVersion". Nothing on
# other systems, where the version is compiled in.
function(kolve_version_resource target file_name description)
    if(NOT WIN32)
        return()
    endif()
    string(REPLACE "." "," KOLVE_VERSION_COMMAS "${PROJECT_VERSION}")
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "SHARED_LIBRARY")
        set(KOLVE_FILE_TYPE VFT_DLL)
    else()
        set(KOLVE_FILE_TYPE VFT_APP)
    endif()
    set(KOLVE_FILE_NAME "${file_name}")
    set(KOLVE_FILE_DESCRIPTION "${description}")
    configure_file(${PROJECT_SOURCE_DIR}/cmake/VersionInfo.rc.in
        ${CMAKE_CURRENT_BINARY_DIR}/${target}.version.rc @ONLY)
    target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}.version.rc)
endfunction()
