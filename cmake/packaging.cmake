# What is installed and how the Debian package is made: the program, the manual page made
# from the usage table, and in /usr/share/doc/quillstock the copyright (from LICENSE), the
# changelog (from CHANGELOG.md) and the user's guide.

set(QS_MAINTAINER "QUILLSTOCK developers <developers@quillstock.org>")

# Writes TEXT to PATH only when it differs from what is there: a configure that changed
# nothing must leave the files the documents are made from as they were, or the next build
# remakes those documents under a test that is installing them.
function(qs_write_if_changed path text)
  if(EXISTS "${path}")
    file(READ "${path}" old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE "${path}" "${text}")
endfunction()

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/CHANGELOG.md
                                                              ${CMAKE_SOURCE_DIR}/LICENSE)

# The newest release of CHANGELOG.md names the version and the date.
file(STRINGS ${CMAKE_SOURCE_DIR}/CHANGELOG.md QS_CHANGELOG_LINES)
set(QS_RELEASE_DATE "")
foreach(line IN LISTS QS_CHANGELOG_LINES)
  if(line MATCHES "^## ([0-9.]+) - ([0-9]+-[0-9]+-[0-9]+)$")
    if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
      message(FATAL_ERROR "CHANGELOG.md's newest release is ${CMAKE_MATCH_1}, the project ${PROJECT_VERSION}")
    endif()
    set(QS_RELEASE_DATE ${CMAKE_MATCH_2})
    break()
  endif()
endforeach()
if(QS_RELEASE_DATE STREQUAL "")
  message(FATAL_ERROR "CHANGELOG.md has no release heading '## VERSION - YYYY-MM-DD'")
endif()

# The Debian changelog: one entry per release, each change a "  * " item.
set(deb_changelog "")
set(entry_open FALSE)
macro(close_entry)
  if(entry_open)
    execute_process(COMMAND env LC_ALL=C date -u -R -d "${entry_date} 12:00"
                    OUTPUT_VARIABLE entry_stamp OUTPUT_STRIP_TRAILING_WHITESPACE)
    string(APPEND deb_changelog "\n -- ${QS_MAINTAINER}  ${entry_stamp}\n\n")
  endif()
endmacro()
foreach(line IN LISTS QS_CHANGELOG_LINES)
  if(line MATCHES "^## ([0-9.]+) - ([0-9-]+)$")
    close_entry()
    set(entry_date ${CMAKE_MATCH_2})
    string(APPEND deb_changelog "quillstock (${CMAKE_MATCH_1}) unstable; urgency=medium\n\n")
    set(entry_open TRUE)
  elseif(entry_open AND line MATCHES "^- (.*)$")
    string(APPEND deb_changelog "  * ${CMAKE_MATCH_1}\n")
  elseif(entry_open AND line MATCHES "^  +(.*)$")
    string(APPEND deb_changelog "    ${CMAKE_MATCH_1}\n")
  endif()
endforeach()
close_entry()
qs_write_if_changed(${CMAKE_BINARY_DIR}/doc/changelog "${deb_changelog}")

# The machine-readable copyright file with the licence of LICENSE.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE license_text)
string(REGEX REPLACE "^MIT License\n\n" "" license_text "${license_text}")
string(REGEX REPLACE "\n+$" "" license_text "${license_text}")
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" copyright_line "${license_text}")
set(copyright_holder ${CMAKE_MATCH_1})
string(REGEX REPLACE "^Copyright \\(c\\) [^\n]*\n\n" "" license_body "${license_text}")
string(REPLACE "\n\n" "\n.\n" license_body "${license_body}")
string(REPLACE "\n" "\n " license_body "${license_body}")
string(CONCAT copyright
     "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
     "Upstream-Name: quillstock\n"
     "Upstream-Contact: ${QS_MAINTAINER}\n\n"
     "Files: *\n"
     "Copyright: ${copyright_holder}\n"
     "License: Expat\n\n"
     "License: Expat\n ${license_body}\n")
qs_write_if_changed(${CMAKE_BINARY_DIR}/doc/copyright "${copyright}")

# The manual page from the usage table, and the compressed copies Debian wants.
add_executable(quillstock_manual tools/manual_page.cpp)
target_link_libraries(quillstock_manual PRIVATE quillstock_app)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/doc/quillstock.1 ${CMAKE_BINARY_DIR}/doc/quillstock.1.gz
  COMMAND quillstock_manual man ${PROJECT_VERSION} ${QS_RELEASE_DATE} > ${CMAKE_BINARY_DIR}/doc/quillstock.1
  COMMAND gzip -9n -c ${CMAKE_BINARY_DIR}/doc/quillstock.1 > ${CMAKE_BINARY_DIR}/doc/quillstock.1.gz
  DEPENDS quillstock_manual
  VERBATIM)
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/doc/changelog.gz
  COMMAND gzip -9n -c ${CMAKE_BINARY_DIR}/doc/changelog > ${CMAKE_BINARY_DIR}/doc/changelog.gz
  DEPENDS ${CMAKE_BINARY_DIR}/doc/changelog
  VERBATIM)
add_custom_target(quillstock_docs ALL DEPENDS ${CMAKE_BINARY_DIR}/doc/quillstock.1.gz
                                              ${CMAKE_BINARY_DIR}/doc/changelog.gz)

include(GNUInstallDirs)
# The installed files relative to the prefix, for `make uninstall` (cmake/uninstall.cmake).
string(CONCAT installed_files
     "${CMAKE_INSTALL_BINDIR}/quillstock\n"
     "${QS_PRIVATE_LIBDIR}/quillstock-pdf.so\n"
     "${QS_PRIVATE_LIBDIR}/quillstock-cups.so\n"
     "${QS_PRIVATE_LIBDIR}/quillstock-font.so\n"
     "${QS_PRIVATE_LIBDIR}/quillstock-xlsx.so\n"
     "${QS_PRIVATE_LIBDIR}/quillstock-web.so\n"
     "${CMAKE_INSTALL_MANDIR}/man1/quillstock.1.gz\n"
     "${CMAKE_INSTALL_DATAROOTDIR}/doc/quillstock/copyright\n"
     "${CMAKE_INSTALL_DATAROOTDIR}/doc/quillstock/changelog.gz\n"
     "${CMAKE_INSTALL_DATAROOTDIR}/doc/quillstock/guide.md\n")
qs_write_if_changed(${CMAKE_BINARY_DIR}/installed_files.txt "${installed_files}")
install(TARGETS quillstock RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The PDF, print queue, font, workbook and web modules in the program's private folder, where it
# looks beside its own bin/.
install(TARGETS quillstock_pdf quillstock_cups quillstock_font quillstock_xlsx quillstock_web
        LIBRARY DESTINATION ${QS_PRIVATE_LIBDIR})
install(FILES ${CMAKE_BINARY_DIR}/doc/quillstock.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/doc/copyright ${CMAKE_BINARY_DIR}/doc/changelog.gz
              ${CMAKE_SOURCE_DIR}/docs/guide.md
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/quillstock)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillstock)
set(CPACK_PACKAGE_CONTACT "${QS_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QS_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Menu-driven stock control for a small business")
# The summary is the synopsis line; this is the extended description under it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Keeps a small business's stock in fixed-length record files: items,\nsuppliers, purchase orders, receiving, removal from stock, printed reports\nand maintenance. It runs full-screen in an 80x25 text terminal.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The PDF pages embed DejaVu Sans Mono, which fontconfig finds only when it is installed; the
# libraries come from the shared-library dependencies of the program and its modules.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
