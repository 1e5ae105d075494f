# Sourced by the Windows build scripts: `windows_deps TOOLCHAIN FOLDER` prepares, in FOLDER/prefix,
# what the Windows build takes from Debian besides Qt: GoogleTest built once from Debian's sources
# with that toolchain, and the header-only CLI11, nlohmann-json and Eigen with relocatable package
# files, so a Windows build never searches the Linux include folder. `windows_launcher` holds the
# CMake arguments that put ccache before the cross compilers.

windows_launcher=()
if command -v ccache >/dev/null 2>&1; then
  _ccache_launcher=$(bash "$(dirname "${BASH_SOURCE[0]}")/ccache-launcher")
  windows_launcher=("-DCMAKE_C_COMPILER_LAUNCHER=$_ccache_launcher"
    "-DCMAKE_CXX_COMPILER_LAUNCHER=$_ccache_launcher")
fi

windows_deps() {
  local toolchain=$1 folder=$2
  local prefix=$folder/prefix
  if [ ! -f "$prefix/lib/cmake/GTest/GTestConfig.cmake" ]; then
    echo "== GoogleTest for Windows"
    cmake -S /usr/src/googletest -B "$folder/googletest" -G Ninja "${windows_launcher[@]}" \
      -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
    cmake --build "$folder/googletest" --parallel "$(nproc)"
    cmake --install "$folder/googletest" >/dev/null
  fi
  mkdir -p "$prefix/include"
  local headers package
  for headers in CLI nlohmann eigen3; do
    ln -sfn "/usr/include/$headers" "$prefix/include/$headers"
  done
  for package in cmake/CLI11 cmake/nlohmann_json eigen3/cmake; do
    mkdir -p "$(dirname "$prefix/share/$package")"
    rm -rf "${prefix:?}/share/$package"
    cp -r "/usr/share/$package" "$prefix/share/$package"
  done
}
