# What `cmake --install` puts where the system expects it, and the Debian package CPack makes of it.
include(GNUInstallDirs)

# The manual page, written by the program's own help texts at build time.
add_executable(kavri_make_manual_page tools/manual/make_manual_page.cpp)
target_link_libraries(kavri_make_manual_page PRIVATE kavri_app kavri_scan_client)
target_compile_definitions(kavri_make_manual_page PRIVATE KAVRI_VERSION="${PROJECT_VERSION}")
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/kavri.1
  COMMAND kavri_make_manual_page > ${CMAKE_BINARY_DIR}/kavri.1
  DEPENDS kavri_make_manual_page
  COMMENT "Writing the manual page kavri.1")
add_custom_target(kavri_manual_page ALL DEPENDS ${CMAKE_BINARY_DIR}/kavri.1)

install(TARGETS kavri RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
# The reader of the scan formats that need shared libraries, run by kavri.
install(TARGETS kavri-read-scan RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/kavri COMPONENT program)
install(FILES ${CMAKE_BINARY_DIR}/kavri.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT program)
install(FILES README.md docs/index-result.schema.json DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT program)
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples COMPONENT program
        PATTERN pictures EXCLUDE)

set(CPACK_PACKAGE_NAME kavri)
set(CPACK_PACKAGE_VENDOR "kavri developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "indexing of X-ray powder diffraction patterns")
set(CPACK_PACKAGE_CONTACT "kavri developers <kavri@localhost>")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# The shared libraries the program and the module link, found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "python3 (>= 3.11), python3 (<< 3.12)")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "python3-numpy, python3-dask, python3-distributed")
include(CPack)

# The installed files at work, from an empty prefix and from the package.
if(KAVRI_TESTS AND TARGET _kavri)
  foreach(mode install package)
    add_test(NAME installed.${mode}
             COMMAND sh ${PROJECT_SOURCE_DIR}/tests/install/installed_program_test.sh ${mode} ${CMAKE_BINARY_DIR}
                     ${PROJECT_SOURCE_DIR}/examples ${KAVRI_PYTHON_EXECUTABLE}
                     ${PROJECT_SOURCE_DIR}/tests/data/scans/LaB6_Jan2018.raw)
    set_tests_properties(installed.${mode} PROPERTIES LABELS install TIMEOUT 600)
  endforeach()
endif()
