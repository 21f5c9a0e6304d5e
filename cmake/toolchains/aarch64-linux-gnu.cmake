# 64-bit ARM Linux, with Debian's g++-aarch64-linux-gnu; tests under qemu-aarch64.
set(velmora_triplet aarch64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(velmora_qemu qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
