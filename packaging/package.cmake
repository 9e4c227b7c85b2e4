# The Debian package, made by CPack's DEB generator from the same install rules
# as `cmake --install`; scripts/package.sh configures a Release build for it
# with the prefix /usr. The shared libraries it needs are found from the
# binaries (dpkg-shlibdeps); the font and the SoundFont it loads at run time
# are named here.

set(package_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/tintorel5)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright DESTINATION ${package_doc_dir})
# The picture of the program the manual page points to (docs/screen.png, the
# headless run's colouring screen; a test keeps it the build's own).
install(FILES ${PROJECT_SOURCE_DIR}/docs/screen.png DESTINATION ${package_doc_dir})
set(package_changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(
  OUTPUT ${package_changelog}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
  COMMAND gzip -n -9 -c ${CMAKE_CURRENT_LIST_DIR}/changelog > ${package_changelog}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/changelog
  COMMENT "Compressing the changelog")
add_custom_target(tintorel_changelog ALL DEPENDS ${package_changelog})
install(FILES ${package_changelog} DESTINATION ${package_doc_dir})

# The changelog's latest entry is the version being built.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^tintorel5 \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog does not begin with version ${PROJECT_VERSION}: ${changelog_head}")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tintorel5)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tintorel Studio")
set(CPACK_PACKAGE_CONTACT "Tintorel Studio <studio@tintorel.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "colouring book for young children")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"A child picks one of 224 colours and clicks inside a shape on a line-art
page; the shape fills with a spreading animation and a sound. Six pages
form a ring, each kept so that the colouring is there next time; Clear
wipes a page back to its lines, Print puts it on one sheet, and music
plays while the program is in front. It fills the screen and works with a
mouse, a touch screen or a few keys.

The package also has tintorel-page, which turns a black-and-white drawing
into a page of one's own.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tintorel.example/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The page maker reads WebP through its pixbuf loader, and tells an SVG by its
# contents through librsvg's; shlibdeps cannot see loaders. The start script
# speaks the family's language through gettext and envsubst. The pictures,
# drawn again at the screen's scale, are lettered in Liberation Sans and its
# narrow cut, which only the older fonts-liberation has.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-liberation2, fonts-liberation, timgm6mb-soundfont, webp-pixbuf-loader, librsvg2-common, gettext-base")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
# The install rules run with the real prefix into a staging folder, so that the
# menu entry's full path to the start script is the installed one.
set(CPACK_SET_DESTDIR ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
