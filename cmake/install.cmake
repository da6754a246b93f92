# Install: a relocatable game in the usual places, and its Debian package (cpack -G DEB).
#   bin/tarvex
#   share/tarvex/content, share/tarvex/generated/{sprites,audio}, share/tarvex/MANIFEST
#   share/applications/<id>.desktop, share/metainfo/<id>.metainfo.xml
#   share/icons/hicolor/<N>x<N>/apps/<id>.png
#   share/man/man6/tarvex.6.gz
# <id> is TARVEX_APP_ID. The game finds share/tarvex from its own folder (game_files.h) and
# checks it against MANIFEST, which the install writes last.

find_program(TARVEX_HELP2MAN help2man REQUIRED)
find_program(TARVEX_GZIP gzip REQUIRED)

set(TARVEX_DIST_DIR ${CMAKE_BINARY_DIR}/dist)
string(TIMESTAMP TARVEX_RELEASE_DATE "%Y-%m-%d" UTC)
configure_file(dist/linux/tarvex.desktop.in ${TARVEX_DIST_DIR}/${TARVEX_APP_ID}.desktop @ONLY)
configure_file(dist/linux/tarvex.metainfo.xml.in ${TARVEX_DIST_DIR}/${TARVEX_APP_ID}.metainfo.xml @ONLY)

# The manual page is the game's own --help and --version, with the sections of tarvex.h2m.
add_custom_command(OUTPUT ${TARVEX_DIST_DIR}/tarvex.6.gz
  COMMAND ${TARVEX_HELP2MAN} --section=6 --no-info --no-discard-stderr
          "--name=one-tap ring runner game" --include=${CMAKE_SOURCE_DIR}/dist/linux/tarvex.h2m
          --output=${TARVEX_DIST_DIR}/tarvex.6 $<TARGET_FILE:tarvex>
  COMMAND ${TARVEX_GZIP} -9nf ${TARVEX_DIST_DIR}/tarvex.6
  DEPENDS tarvex ${CMAKE_SOURCE_DIR}/dist/linux/tarvex.h2m
  COMMENT "Writing the manual page tarvex(6)" VERBATIM)
add_custom_target(tarvex_man ALL DEPENDS ${TARVEX_DIST_DIR}/tarvex.6.gz)

install(TARGETS tarvex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The HTTP client module, found from the program's folder as ../lib/tarvex.
if(TARVEX_HTTP_MODULE)
  install(TARGETS tarvex_http LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/tarvex)
endif()
install(DIRECTORY content/ DESTINATION ${TARVEX_INSTALL_DATADIR}/content)
install(DIRECTORY ${TARVEX_GENERATED_DIR}/sprites ${TARVEX_GENERATED_DIR}/audio
        DESTINATION ${TARVEX_INSTALL_DATADIR}/generated)
install(DIRECTORY ${TARVEX_GENERATED_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${TARVEX_DIST_DIR}/${TARVEX_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${TARVEX_DIST_DIR}/${TARVEX_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${TARVEX_DIST_DIR}/tarvex.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# Last: the list of what the data folder holds, read back by the game on every start.
install(CODE "set(TARVEX_MANIFEST_ROOT \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${TARVEX_INSTALL_DATADIR}\")")
install(SCRIPT cmake/write_manifest.cmake)

# --- the Debian package: cd build && cpack -G DEB -------------------------------------------
set(TARVEX_MAINTAINER "Tarvex developers <tarvex@localhost>" CACHE STRING "the Debian package's maintainer")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvex)
set(CPACK_PACKAGE_VENDOR "Tarvex developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-tap ring runner game")
# Debian's long description: lines of at most 80 characters.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "A one-tap game: the runner circles a ring track and every tap flips it between\n"
    "the inner and the outer lane. Obstacles end the run, the third key wins it.\n"
    "110 levels, coins and skins, sound and music; played with a click, a key or a\n"
    "tap on a touchscreen.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TARVEX_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries from what the binary links (dpkg-shlibdeps); the font it opens by path besides.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-league-spartan")
# Mesa's drivers draw the window where no other GL driver is installed.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)
