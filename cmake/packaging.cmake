# What `cmake --install` puts in place, and the package CPack makes of it: a
# .deb on Linux, a .tar.gz on the other POSIX systems, a .zip on Windows.

set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "Team Velmora")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Keeps lists of employees in plain text files, from a console menu")
set(CPACK_PACKAGE_DESCRIPTION [[
Velmora keeps lists of employees (first name, surname, salary) in plain
text files, one employee per line. It is a small interactive console
program with an Italian menu: it lists the employees of a file one per
screen, adds employees to a file, creates a data file and empties one.

In a terminal each menu key takes effect at once; through a pipe, scripts
can drive whole sessions.]])
set(CPACK_STRIP_FILES ON)
# The same package whenever and wherever it is made: the release's time for
# every file, and the same mode for every folder whatever the umask.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/cpack-project.cmake)
set(CPACK_VELMORA_EPOCA ${VELMORA_EPOCA_RILASCIO})
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/cpack-staged.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/cpack-sorted.cmake)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Team Velmora <team@velmora.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

if(WIN32)
  # CMake's own strip would write the time it runs into the PE header; -p
  # keeps the linker's.
  install(PROGRAMS $<TARGET_FILE:velmora> DESTINATION .)
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" -p
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/velmora.exe\" COMMAND_ERROR_IS_FATAL ANY)
  endif()")
  # What someone who has just downloaded the zip needs first, and the
  # manual and the licence, with the line ends that every Windows editor
  # shows (older Notepads show LF text as one line).  The texts are copied
  # as they are, never configured: nothing in them is taken for a variable.
  configure_file(packaging/READ-ME-FIRST.txt.in ${CMAKE_BINARY_DIR}/READ-ME-FIRST.txt @ONLY
                 NEWLINE_STYLE CRLF)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS README.md LICENSE)
  foreach(velmora_testo README.md LICENSE)
    file(READ ${velmora_testo} velmora_contenuto)
    string(REPLACE "\r\n" "\n" velmora_contenuto "${velmora_contenuto}")
    string(REPLACE "\n" "\r\n" velmora_contenuto "${velmora_contenuto}")
    file(WRITE ${CMAKE_BINARY_DIR}/crlf/${velmora_testo} "${velmora_contenuto}")
  endforeach()
  install(FILES ${CMAKE_BINARY_DIR}/crlf/README.md ${CMAKE_BINARY_DIR}/crlf/LICENSE
          ${CMAKE_BINARY_DIR}/READ-ME-FIRST.txt DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  include(CPack)
  return()
endif()

install(TARGETS velmora RUNTIME DESTINATION bin)
install(FILES README.md LICENSE DESTINATION share/doc/velmora)
configure_file(doc/velmora.1.in velmora.1 @ONLY)

if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  install(FILES ${CMAKE_BINARY_DIR}/velmora.1 DESTINATION share/man/man1)
  set(CPACK_GENERATOR TGZ)
  include(CPack)
  return()
endif()

# Linux keeps its manual pages and the Debian changelog compressed, without
# a name or time stamp in them, so that the same sources make the same bytes.
find_program(VELMORA_GZIP gzip REQUIRED)
set(velmora_gz ${CMAKE_BINARY_DIR}/gz)
function(velmora_gzip sorgente nome)
  add_custom_command(OUTPUT ${velmora_gz}/${nome}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${sorgente} ${velmora_gz}/${nome}
    COMMAND ${VELMORA_GZIP} -9nf ${velmora_gz}/${nome}
    DEPENDS ${sorgente} VERBATIM)
endfunction()

configure_file(packaging/changelog.Debian.in changelog.Debian @ONLY)
velmora_gzip(${CMAKE_BINARY_DIR}/velmora.1 velmora.1)
velmora_gzip(${CMAKE_BINARY_DIR}/changelog.Debian changelog.Debian)
add_custom_target(velmora_gz ALL DEPENDS ${velmora_gz}/velmora.1.gz ${velmora_gz}/changelog.Debian.gz)
install(FILES ${velmora_gz}/velmora.1.gz DESTINATION share/man/man1)

# The Debian copyright file holds the licence's text as one indented
# paragraph, blank lines written as " .".
file(READ LICENSE velmora_licenza)
string(FIND "${velmora_licenza}" "Permission" velmora_inizio)
string(SUBSTRING "${velmora_licenza}" ${velmora_inizio} -1 velmora_licenza)
string(STRIP "${velmora_licenza}" velmora_licenza)
string(REPLACE "\n\n" "\n.\n" velmora_licenza "${velmora_licenza}")
string(REPLACE "\n" "\n " velmora_licenza " ${velmora_licenza}")
configure_file(packaging/copyright.in copyright @ONLY)

# Debian's own files go in the .deb only, not in a plain `cmake --install`.
install(FILES ${CMAKE_BINARY_DIR}/copyright ${velmora_gz}/changelog.Debian.gz
        DESTINATION share/doc/velmora COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES packaging/lintian-overrides DESTINATION share/lintian/overrides
        RENAME velmora COMPONENT debian EXCLUDE_FROM_ALL)
set(CPACK_GENERATOR DEB)
set(CPACK_INSTALL_CMAKE_PROJECTS
    "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/;${CMAKE_BINARY_DIR};${PROJECT_NAME};debian;/")
include(CPack)
