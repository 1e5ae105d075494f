# Precompiled headers: the third-party headers that most translation units of a target include
# (Qt, GoogleTest, CLI11, JSON, the standard library) are compiled once per target instead of once
# per file, which is most of the work of a cold build. Our own headers never go in, so an edit of
# the project never rebuilds a precompiled header. A target with fewer than three sources gains
# nothing and is left alone.
option(ORLIVO_PCH "Precompile the third-party headers of the larger targets" ON)

set(ORLIVO_PCH_STD
  <algorithm> <array> <cmath> <cstddef> <cstdint> <functional> <map> <memory> <optional> <set>
  <string> <string_view> <utility> <vector>)
set(ORLIVO_PCH_GTEST <gtest/gtest.h> <gmock/gmock.h>)
set(ORLIVO_PCH_QT
  <QAbstractButton> <QApplication> <QEvent> <QFont> <QFontMetrics> <QHBoxLayout> <QKeyEvent>
  <QMouseEvent> <QObject> <QPainter> <QPainterPath> <QPointer> <QString> <QVBoxLayout> <QWidget>)
set(ORLIVO_PCH_QT_TEST <QTest> <QTemporaryDir> <QAccessible>)
set(ORLIVO_PCH_TOOL <CLI/CLI.hpp> <nlohmann/json.hpp> <filesystem> <fstream> <iostream>)

# orlivo_precompile(TARGET SET...): precompiles the named header sets (STD, GTEST, QT, QT_TEST,
# TOOL) for TARGET.
function(orlivo_precompile target)
  if(NOT ORLIVO_PCH)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  list(LENGTH sources count)
  if(count LESS 3)
    return()
  endif()
  set(headers)
  foreach(set ${ARGN})
    list(APPEND headers ${ORLIVO_PCH_${set}})
  endforeach()
  target_precompile_headers(${target} PRIVATE ${headers})
  # Without time stamps in clang's precompiled header, a cached one stays valid when the build
  # folder is made anew.
  target_compile_options(${target} PRIVATE
    "$<$<CXX_COMPILER_ID:Clang>:SHELL:-Xclang -fno-pch-timestamp>")
endfunction()
