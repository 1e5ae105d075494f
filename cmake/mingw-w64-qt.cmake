# Toolchain of the Qt for Windows that scripts/build-qt-windows builds: the MinGW-w64 compilers of
# Debian with the POSIX thread model (g++-mingw-w64-x86-64-posix), as in cmake/mingw-w64.cmake.
#
# Unlike cmake/mingw-w64.cmake, the compiler's runtime is not linked in statically: Qt supports its
# shared libraries only with the shared runtime (libstdc++-6.dll, libgcc_s_seh-1.dll,
# libwinpthread-1.dll), which the script copies into the bin/ folder of the Qt prefix.
#
# The script copies this file into its cache folder and configures Qt with that copy, because the
# installed Qt names its toolchain file in lib/cmake/Qt6/qt.toolchain.cmake; the copy stays valid
# when the checkout moves. It therefore includes no other file of the project.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ORLIVO_MINGW_TRIPLET x86_64-w64-mingw32)
find_program(CMAKE_C_COMPILER NAMES ${ORLIVO_MINGW_TRIPLET}-gcc-posix REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${ORLIVO_MINGW_TRIPLET}-g++-posix REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${ORLIVO_MINGW_TRIPLET}-windres REQUIRED)

# Only the Windows side is searched for libraries, headers and packages; host programs (and the
# host Qt named by QT_HOST_PATH) come from the build machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${ORLIVO_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
