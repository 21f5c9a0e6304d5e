# The hardening Debian builds its own packages with, for GCC and Clang on
# Linux and the other POSIX systems.  Not in the sanitizer and fuzz trees,
# whose instrumentation does that work and which fortified functions would
# hide errors from; not on Windows, where MinGW's linker has no -z and its
# stack protector needs a DLL beside the .exe.
if(WIN32 OR VELMORA_SANITIZE OR VELMORA_FUZZ OR NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  return()
endif()

add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)

# Stack clash protection probes every page of a large frame, where the
# compiler has it for the target (GCC on x86, aarch64 and armhf among others;
# elsewhere it warns, and the check fails).
include(CheckCXXCompilerFlag)
check_cxx_compiler_flag(-fstack-clash-protection VELMORA_HA_STACK_CLASH)
if(VELMORA_HA_STACK_CLASH)
  add_compile_options(-fstack-clash-protection)
endif()

# Level 3 needs GCC 12 or Clang 16.  Fortifying needs optimisation (glibc
# warns without it), and the compiler may already define a level of its own.
set(velmora_fortify 2)
if((CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12)
   OR (CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 16))
  set(velmora_fortify 3)
endif()
add_compile_options(
  "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=${velmora_fortify}>")

include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

if(NOT APPLE)
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
