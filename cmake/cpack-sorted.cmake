# Run by cpack once it has made the zip: CPack lists the files in the order
# the file system hands them out, which differs from one file system to the
# next (ext4 by a hash of its own, tmpfs newest first).  The zip is made again
# from the same files in sorted order, with the same time stamps
# (SOURCE_DATE_EPOCH, from cpack-project.cmake).
foreach(velmora_pacchetto IN LISTS CPACK_PACKAGE_FILES)
  if(NOT velmora_pacchetto MATCHES "[.]zip$")
    continue()
  endif()
  get_filename_component(velmora_base "${CPACK_TEMPORARY_DIRECTORY}" DIRECTORY)
  file(GLOB_RECURSE velmora_file RELATIVE "${velmora_base}" "${CPACK_TEMPORARY_DIRECTORY}/*")
  list(SORT velmora_file)
  list(JOIN velmora_file "\n" velmora_elenco)
  file(WRITE "${velmora_base}/zip-elenco.txt" "${velmora_elenco}\n")
  file(REMOVE "${velmora_pacchetto}")
  execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${velmora_pacchetto}" --format=zip
                          --files-from=zip-elenco.txt
                  WORKING_DIRECTORY "${velmora_base}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
