# Where forkpty is: declared in <pty.h> on Linux, <util.h> on macOS and the
# other BSDs, <libutil.h> on FreeBSD; defined in libc (glibc 2.34 and later,
# macOS) or in libutil.  Sets VELMORA_PTY_H, the header, and VELMORA_PTY_LIB,
# the library to link, if any.
include(CheckIncludeFileCXX)
include(CheckCXXSymbolExists)

unset(VELMORA_PTY_H)
foreach(intestazione pty.h util.h libutil.h)
  string(MAKE_C_IDENTIFIER ${intestazione} nome)
  check_include_file_cxx(${intestazione} VELMORA_HA_${nome})
  if(VELMORA_HA_${nome})
    set(VELMORA_PTY_H ${intestazione})
    break()
  endif()
endforeach()
if(NOT VELMORA_PTY_H)
  message(FATAL_ERROR "The terminal tests need forkpty: there is no <pty.h>, <util.h> or <libutil.h>")
endif()

set(VELMORA_PTY_LIB)
check_cxx_symbol_exists(forkpty ${VELMORA_PTY_H} VELMORA_FORKPTY_IN_LIBC)
if(NOT VELMORA_FORKPTY_IN_LIBC)
  set(CMAKE_REQUIRED_LIBRARIES util)
  check_cxx_symbol_exists(forkpty ${VELMORA_PTY_H} VELMORA_FORKPTY_IN_LIBUTIL)
  unset(CMAKE_REQUIRED_LIBRARIES)
  if(NOT VELMORA_FORKPTY_IN_LIBUTIL)
    message(FATAL_ERROR "The terminal tests need forkpty: neither libc nor libutil has it")
  endif()
  set(VELMORA_PTY_LIB util)
endif()
