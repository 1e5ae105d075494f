# Where `cmake --install` puts the application on Linux, and the Debian package CPack makes of it
# (scripts/package). The executable finds the application library and the plug-in in a private
# folder of its own through RUNPATH, so neither is offered to other programs.
if(NOT ORLIVO_BUILD_UI OR WIN32 OR APPLE)
  return()
endif()

option(ORLIVO_PACKAGE "Render the icons and configure the Debian package (scripts/package)" OFF)

include(GNUInstallDirs)
set(ORLIVO_PRIVATE_LIBDIR ${CMAKE_INSTALL_LIBDIR}/orlivo)
set(ORLIVO_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/orlivo)  # the package's name, not the project's
set(linux_dir ${PROJECT_SOURCE_DIR}/packaging/linux)

set_target_properties(Orlivo PROPERTIES INSTALL_RPATH ${CMAKE_INSTALL_FULL_LIBDIR}/orlivo)
install(TARGETS Orlivo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS app LIBRARY DESTINATION ${ORLIVO_PRIVATE_LIBDIR} NAMELINK_SKIP)
if(TARGET bluetoothle_plugin)
  install(TARGETS bluetoothle_plugin LIBRARY DESTINATION ${ORLIVO_PRIVATE_LIBDIR} NAMELINK_SKIP)
endif()
if(TARGET orlivo-tool)
  install(TARGETS orlivo-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(FILES ${linux_dir}/orlivo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${linux_dir}/orlivo-tuner.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${linux_dir}/org.orlivo.Orlivo.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${linux_dir}/copyright DESTINATION ${ORLIVO_DOCDIR})

# Manual pages and the changelog compressed as Debian keeps them: gzip -9n, no time stamp.
set(compressed)
foreach(file Orlivo.1 orlivo-tool.1 changelog)
  set(out ${PROJECT_BINARY_DIR}/packaging/${file}.gz)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
    COMMAND gzip -9nc ${linux_dir}/${file} > ${out}
    DEPENDS ${linux_dir}/${file} VERBATIM)
  list(APPEND compressed ${out})
endforeach()
add_custom_target(orlivo-compressed-docs ALL DEPENDS ${compressed})
install(FILES ${PROJECT_BINARY_DIR}/packaging/Orlivo.1.gz ${PROJECT_BINARY_DIR}/packaging/orlivo-tool.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.gz DESTINATION ${ORLIVO_DOCDIR})

if(NOT ORLIVO_PACKAGE)
  return()
endif()

add_executable(orlivo-render-icons ${linux_dir}/render_icons.cpp)
target_link_libraries(orlivo-render-icons PRIVATE Qt6::Gui)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/hicolor/256x256/apps/orlivo.png
  COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen $<TARGET_FILE:orlivo-render-icons>
          ${PROJECT_SOURCE_DIR}/assets/images/logo.png ${PROJECT_BINARY_DIR}/hicolor
  DEPENDS orlivo-render-icons ${PROJECT_SOURCE_DIR}/assets/images/logo.png VERBATIM)
add_custom_target(orlivo-icons ALL DEPENDS ${PROJECT_BINARY_DIR}/hicolor/256x256/apps/orlivo.png)
install(DIRECTORY ${PROJECT_BINARY_DIR}/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# CPack's DEB generator: the package is made from the same install rules as `cmake --install`,
# and dpkg-shlibdeps computes the dependencies from the binaries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orlivo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Orlivo developers <packages@orlivo.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tuning application for a car-audio DSP amplifier")
# CPack puts the summary first and starts every further line with a space.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Orlivo connects to a car-audio DSP amplifier with 16 outputs over Bluetooth LE
and tunes it live: routing and mixing, a 36-band equalizer per output with an
interactive response chart, crossovers, levels, delays, polarity and noise
gates. Tunings are kept in the amplifier's memory modes and in .tuner preset
files; a tuning report in PDF and HTML records the work. The package also
holds orlivo-tool, which reads and writes presets and writes reports without
a window.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR})
# Loaded at run time, so no binary names them: Qt's X11 platform plug-in and the fonts the
# interface and the reports are drawn in.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, fonts-noto-cjk, fonts-wqy-microhei, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, bluez")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
