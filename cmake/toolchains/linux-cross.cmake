# What the Linux cross toolchain files share; each sets velmora_triplet,
# CMAKE_SYSTEM_PROCESSOR and velmora_qemu, then includes this file.
# Debian's cross compilers keep the target's libraries in /usr/<triplet>.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${velmora_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${velmora_triplet}-g++)

# Headers, libraries and packages of the target only, never the host's.
set(CMAKE_FIND_ROOT_PATH /usr/${velmora_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The tests run under qemu's user-mode emulator, which finds the target's
# dynamic loader and libraries under -L.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(VELMORA_QEMU_${velmora_qemu} ${velmora_qemu})
  if(VELMORA_QEMU_${velmora_qemu})
    set(CMAKE_CROSSCOMPILING_EMULATOR ${VELMORA_QEMU_${velmora_qemu}} -L /usr/${velmora_triplet})
  endif()
endif()
