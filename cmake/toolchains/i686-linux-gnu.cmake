# 32-bit x86 Linux with SSE2 (its vector instructions on, and its floating
# point instead of the x87's), with Debian's g++-i686-linux-gnu; tests under
# qemu-i386.
set(velmora_triplet i686-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(velmora_qemu qemu-i386)
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
