# The Debian package, made by CPack's DEB generator from the install rules (scripts/package):
# spinwright_<version>_amd64.deb, its library dependencies found by dpkg-shlibdeps. Configured with
# -DSPW_DEBIAN_PACKAGE=ON (data/CMakeLists.txt) the install also holds the files Debian asks of
# every package, the copyright file and the changelog, and its manual pages are compressed.
set(SPW_MAINTAINER "The Spinwright developers <support@spinwright.example>")

if(SPW_DEBIAN_PACKAGE)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/spinwright)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
  # gzip -n: no name or time stamp, so the same changelog always packs to the same bytes.
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
                     COMMAND gzip -9nkf ${CMAKE_BINARY_DIR}/packaging/changelog
                     DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog)
  add_custom_target(spw_debian_changelog DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
  add_dependencies(spw_package_files spw_debian_changelog)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/spinwright)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME spinwright)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Spinwright developers")
set(CPACK_PACKAGE_CONTACT ${SPW_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "shows and plays the next move in a slot-machine game in the browser")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${SPW_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.spinwright.example/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# bash completes spinwright-inspect only where bash-completion loads the completions.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "chromium | firefox-esr | www-browser, bash-completion")
# What spinwright-demo needs to play the demo game on a desktop of its own.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xvfb, openbox, x11-utils, xdotool, chromium")
# The long description; CPack puts the summary above it and indents it as Debian wants.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Spinwright runs beside the web browser as one small window. It grabs the
browser window's pixels, finds the game in them, reads its numbers, decides
the next move and shows it as a hint; on request it plays the move, or keeps
playing, with mouse clicks at a human pace. It needs an X11 desktop.

The package also holds spinwright-inspect, which runs the program's vision on
pictures and on the desktop, and spinwright-demo, which lets the program play
the demo game that comes with it on a desktop of its own.")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
