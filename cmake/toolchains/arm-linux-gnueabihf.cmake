# 32-bit ARM Linux (armhf), with Debian's g++-arm-linux-gnueabihf; tests
# under qemu-arm.
set(velmora_triplet arm-linux-gnueabihf)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(velmora_qemu qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
