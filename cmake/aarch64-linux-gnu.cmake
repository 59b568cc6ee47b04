# Cross-building for 64-bit ARM Linux with Debian's cross compilers
# (crossbuild-essential-arm64); the programs run on this machine under
# qemu-user-static.
#
# TIRLOU_RACINE_ARM64 is the folder that holds the arm64 Qt: where its packages
# were unpacked (make test-arm64 does so), or "/" when they are installed
# through multiarch. The host's own Qt provides moc and the other build tools.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

set(TIRLOU_RACINE_ARM64 "/" CACHE PATH "Folder holding the arm64 Qt (usr/lib/aarch64-linux-gnu)")
# The compile checks CMake runs re-read this file and need the same folder.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TIRLOU_RACINE_ARM64)

# Libraries, headers and packages of the target only; programs of the host.
set(CMAKE_FIND_ROOT_PATH ${TIRLOU_RACINE_ARM64})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake)

# Qt's own libraries need others (ICU, GLib...) that the linker and the
# loader look for beside them.
set(tirlou_libs_arm64
  ${TIRLOU_RACINE_ARM64}/usr/lib/aarch64-linux-gnu
  ${TIRLOU_RACINE_ARM64}/lib/aarch64-linux-gnu)
foreach(dossier IN LISTS tirlou_libs_arm64)
  string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -Wl,-rpath-link,${dossier}")
endforeach()
list(JOIN tirlou_libs_arm64 ":" tirlou_chemin_arm64)
set(CMAKE_CROSSCOMPILING_EMULATOR
  qemu-aarch64-static -L /usr/aarch64-linux-gnu -E LD_LIBRARY_PATH=${tirlou_chemin_arm64})
