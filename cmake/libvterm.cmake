# libvterm, the terminal core through which the rendered tests see velmora's
# screens (Debian's libvterm-dev; pkg-config's name vterm).  A native tree
# needs it; a cross tree uses it only where libvterm for the target is
# installed, and otherwise leaves the rendered tests out.  Sets
# VELMORA_VTERM, true when found, and then the target velmora::vterm.
set(VELMORA_VTERM FALSE)
if(NOT CMAKE_CROSSCOMPILING)
  # pkg-config knows the host's libvterm only: a cross tree looks for the
  # target's in its own root alone.
  find_package(PkgConfig QUIET)
  if(PKG_CONFIG_FOUND)
    pkg_check_modules(VELMORA_PC_VTERM QUIET vterm)
  endif()
endif()
find_path(VELMORA_VTERM_INCLUDE vterm.h HINTS ${VELMORA_PC_VTERM_INCLUDE_DIRS})
find_library(VELMORA_VTERM_LIBRARY vterm HINTS ${VELMORA_PC_VTERM_LIBRARY_DIRS})
if(VELMORA_VTERM_INCLUDE AND VELMORA_VTERM_LIBRARY)
  add_library(velmora::vterm UNKNOWN IMPORTED)
  set_target_properties(velmora::vterm PROPERTIES IMPORTED_LOCATION ${VELMORA_VTERM_LIBRARY}
                        INTERFACE_INCLUDE_DIRECTORIES ${VELMORA_VTERM_INCLUDE})
  set(VELMORA_VTERM TRUE)
elseif(CMAKE_CROSSCOMPILING)
  message(STATUS "libvterm for the target not found: the rendered terminal tests "
                 "(velmora_schermo) are left out of this tree; every other test builds")
else()
  message(FATAL_ERROR "The terminal tests need libvterm: install libvterm-dev "
                      "(apt-get install libvterm-dev), or configure without -DBUILD_TESTING=ON")
endif()
