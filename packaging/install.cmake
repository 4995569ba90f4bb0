# Installation as a Debian desktop program, and the package built from it by CPack
# (tools/package.sh). The program, the window's program, the plugins and the images stay together
# in /usr/lib/orvane, where the program finds them beside itself; /usr/bin/orvane links to it.

include(GNUInstallDirs)
set(ORVANE_APP_ID "example.orvane.EncryptorSuite")
# The date of this release, shown by the manual page and the desktop metadata.
set(ORVANE_RELEASE_DATE "2026-12-15")
set(ORVANE_LIB_DIR "${CMAKE_INSTALL_LIBDIR}/orvane")
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    # Debian keeps private program folders in /usr/lib, not in the multiarch folder.
    set(ORVANE_LIB_DIR "lib/orvane")
endif()

install(TARGETS orvane orvane_window RUNTIME DESTINATION ${ORVANE_LIB_DIR})
install(TARGETS ${ORVANE_PLUGIN_TARGETS} LIBRARY DESTINATION ${ORVANE_LIB_DIR}/plugins)
install(FILES ${CMAKE_BINARY_DIR}/icon.png DESTINATION ${ORVANE_LIB_DIR})
install(FILES ${CMAKE_BINARY_DIR}/assets/orvane_logo.png DESTINATION ${ORVANE_LIB_DIR}/assets)

# /usr/bin/orvane -> ../lib/orvane/orvane
file(RELATIVE_PATH ORVANE_LAUNCHER_TARGET "/${CMAKE_INSTALL_BINDIR}" "/${ORVANE_LIB_DIR}/orvane")
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
execute_process(COMMAND ${CMAKE_COMMAND} -E create_symlink ${ORVANE_LAUNCHER_TARGET}
                        ${CMAKE_BINARY_DIR}/packaging/orvane)
install(FILES ${CMAKE_BINARY_DIR}/packaging/orvane DESTINATION ${CMAKE_INSTALL_BINDIR})

# Desktop entry, file manager actions, the encrypted file's type, icons in the hicolor theme,
# AppStream metadata. The entries start the window's program itself, so a start from the menu or a
# file manager skips the hand-over from `orvane`; their sources name it where the package puts it,
# rewritten here for another prefix.
set(ORVANE_WINDOW_PROGRAM "${CMAKE_INSTALL_PREFIX}/${ORVANE_LIB_DIR}/orvane_window")
function(orvane_desktop_file source destination name)
    file(READ ${CMAKE_SOURCE_DIR}/packaging/${source} text)
    string(REPLACE "/usr/lib/orvane/orvane_window" "${ORVANE_WINDOW_PROGRAM}" text "${text}")
    file(WRITE ${CMAKE_BINARY_DIR}/packaging/${name} "${text}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS packaging/${source})
    install(FILES ${CMAKE_BINARY_DIR}/packaging/${name} DESTINATION ${destination})
endfunction()
orvane_desktop_file(orvane.desktop ${CMAKE_INSTALL_DATADIR}/applications ${ORVANE_APP_ID}.desktop)
orvane_desktop_file(orvane-encrypt.desktop ${CMAKE_INSTALL_DATADIR}/kio/servicemenus
                    orvane-encrypt.desktop)
orvane_desktop_file(orvane-decrypt.desktop ${CMAKE_INSTALL_DATADIR}/kio/servicemenus
                    orvane-decrypt.desktop)
install(FILES packaging/orvane-mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME orvane.xml)
install(FILES assets/orvane_encrypted_file.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes
        RENAME application-x-orvane-encrypted.svg)
install(FILES assets/orvane_icon.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME orvane.svg)
install(FILES ${CMAKE_BINARY_DIR}/icon.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps RENAME orvane.png)
configure_file(packaging/orvane.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${ORVANE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${ORVANE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Manual page (compressed, as Debian wants it) and shell completion.
configure_file(packaging/orvane.1.in ${CMAKE_BINARY_DIR}/packaging/orvane.1 @ONLY)
find_program(GZIP_PROGRAM gzip REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/orvane.1.gz
    COMMAND ${GZIP_PROGRAM} -9 -n -c ${CMAKE_BINARY_DIR}/packaging/orvane.1
            > ${CMAKE_BINARY_DIR}/packaging/orvane.1.gz
    DEPENDS ${CMAKE_BINARY_DIR}/packaging/orvane.1)
configure_file(packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
    COMMAND ${GZIP_PROGRAM} -9 -n -c ${CMAKE_BINARY_DIR}/packaging/changelog
            > ${CMAKE_BINARY_DIR}/packaging/changelog.gz
    DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog)
add_custom_target(orvane_docs ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/orvane.1.gz
                                          ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/packaging/orvane.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES packaging/orvane.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME orvane)
install(FILES packaging/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/orvane)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/orvane)

# ---- the Debian package ------------------------------------------------------------------------
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "orvane")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Orvane Labs")
set(CPACK_PACKAGE_CONTACT "Orvane Labs <support@orvane.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "file and folder encryption for the desktop")
# CPack puts the summary line first and indents the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Orvane Encryptor Suite encrypts a single file or a whole folder tree: every
file becomes an AES-GCM payload with a JSON sidecar, keyed by a password
(PBKDF2-HMAC-SHA256), a symmetric key file or an RSA key file, optionally
compressed (gzip, bzip2, xz) and fingerprinted (SHA-256), with the original
removed or shredded afterwards. Decryption mirrors the tree back.
.
It offers a Qt window and a command line over one engine, generates and
registers keys, and loads cipher plugins.")
# Qt loads its SVG image format at run time, so no library scan can find it.
# Qt's own texts (standard buttons, file dialogs) in the window's language; a CJK font so the
# Japanese and Chinese window shows its glyphs.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Orvane Labs <support@orvane.example>")
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://orvane.example/encryptor-suite")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
