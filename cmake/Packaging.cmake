# Installing the station: one set of install rules serves packaging/install.sh (a user's own
# install in the data folder) and the .deb and .tar.gz packages built with CPack (`cpack` in the
# build tree). Below the prefix (/usr for the packages) they lay down:
#   lib/klb/                        the installed program folder: KLB, and relatorios/ and img/
#                                   as links to share/klb/, where architecture-independent
#                                   files belong
#   share/klb/                      the templates (relatorios/) and pictures (img/)
#   bin/klb                         the command, a link to lib/klb/KLB
#   share/applications/klb.desktop  the menu entry, also the handler of .klb files
#   share/mime/packages/klb.xml     the file type application/x-klb for *.klb
#   share/icons/hicolor/*/apps/     the icon, as SVG and as PNG in the usual sizes
#   share/metainfo/                 the AppStream description software centres show
#   share/man/man1/klb.1.gz         the manual page
#   share/doc/klb/                  copyright and changelog
# The installed program folder is never written to: a station started from it runs in each
# user's own program folder (platform/UserProgramFolder.h). install.sh puts the program folder
# itself into the user's data folder instead, where the station writes beside its files.
include(GNUInstallDirs)

set(KLB_PACKAGE_PREFIX "/usr" CACHE PATH "Install prefix of the .deb and .tar.gz packages")
set(KLB_PROGRAM_FILES_DESTINATION "lib/klb")
set(KLB_ASSETS_DESTINATION "${CMAKE_INSTALL_DATADIR}/klb")
set(KLB_PACKAGING_DIR "${PROJECT_SOURCE_DIR}/packaging")
set(KLB_GENERATED_PACKAGING_DIR "${CMAKE_BINARY_DIR}/packaging")
set(KLB_ICON_SIZES 16 22 24 32 48 64 128 256)

# The station knows the packages' program folder, so that it runs in the user's own one there.
target_compile_definitions(KLB PRIVATE
    KLB_SHARED_PROGRAM_FOLDER="${KLB_PACKAGE_PREFIX}/${KLB_PROGRAM_FILES_DESTINATION}")

# The window and tray icon come from the same PNGs as the menu entry's.
set(icon_files "")
foreach(size IN LISTS KLB_ICON_SIZES)
    list(APPEND icon_files "${KLB_PACKAGING_DIR}/icons/klb-${size}.png")
endforeach()
qt_add_resources(KLB klb_icons PREFIX "/icons" BASE "${KLB_PACKAGING_DIR}/icons" FILES ${icon_files})

# The packaged menu entry starts the command on PATH; install.sh points its copy at the folder
# it fills.
set(KLB_DESKTOP_COMMAND "klb")
configure_file("${KLB_PACKAGING_DIR}/klb.desktop.in" "${KLB_GENERATED_PACKAGING_DIR}/klb.desktop" @ONLY)
configure_file("${KLB_PACKAGING_DIR}/changelog.in" "${KLB_GENERATED_PACKAGING_DIR}/changelog" @ONLY)
configure_file("${KLB_PACKAGING_DIR}/br.com.tarvos.klb.metainfo.xml.in"
               "${KLB_GENERATED_PACKAGING_DIR}/br.com.tarvos.klb.metainfo.xml" @ONLY)

# Manual page and changelog are installed compressed, as Debian keeps them; -n leaves the time
# out, so the same sources give the same package.
set(compressed "")
foreach(source "${KLB_PACKAGING_DIR}/klb.1" "${KLB_GENERATED_PACKAGING_DIR}/changelog")
    get_filename_component(name "${source}" NAME)
    set(output "${KLB_GENERATED_PACKAGING_DIR}/${name}.gz")
    add_custom_command(OUTPUT "${output}"
                       COMMAND gzip -9 -n -c "${source}" > "${output}"
                       DEPENDS "${source}" VERBATIM)
    list(APPEND compressed "${output}")
endforeach()
add_custom_target(klb_packaging_files ALL DEPENDS ${compressed})

file(CREATE_LINK "../${KLB_PROGRAM_FILES_DESTINATION}/KLB" "${KLB_GENERATED_PACKAGING_DIR}/klb"
     SYMBOLIC)
foreach(assets relatorios img)
    file(MAKE_DIRECTORY "${KLB_GENERATED_PACKAGING_DIR}/program")
    file(CREATE_LINK "../../${KLB_ASSETS_DESTINATION}/${assets}"
         "${KLB_GENERATED_PACKAGING_DIR}/program/${assets}" SYMBOLIC)
endforeach()

install(TARGETS KLB RUNTIME DESTINATION "${KLB_PROGRAM_FILES_DESTINATION}" COMPONENT station)
install(DIRECTORY "${PROJECT_SOURCE_DIR}/assets/relatorios" "${PROJECT_SOURCE_DIR}/assets/img"
        DESTINATION "${KLB_ASSETS_DESTINATION}" COMPONENT station
        PATTERN ".gitkeep" EXCLUDE)
install(FILES "${KLB_GENERATED_PACKAGING_DIR}/program/relatorios"
              "${KLB_GENERATED_PACKAGING_DIR}/program/img"
        DESTINATION "${KLB_PROGRAM_FILES_DESTINATION}" COMPONENT station)
install(FILES "${KLB_GENERATED_PACKAGING_DIR}/klb" DESTINATION "${CMAKE_INSTALL_BINDIR}"
        COMPONENT station)
install(FILES "${KLB_GENERATED_PACKAGING_DIR}/klb.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications" COMPONENT station)
install(FILES "${KLB_PACKAGING_DIR}/klb-mime.xml" RENAME klb.xml
        DESTINATION "${CMAKE_INSTALL_DATADIR}/mime/packages" COMPONENT station)
install(FILES "${KLB_PACKAGING_DIR}/klb.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps" COMPONENT station)
foreach(size IN LISTS KLB_ICON_SIZES)
    install(FILES "${KLB_PACKAGING_DIR}/icons/klb-${size}.png" RENAME klb.png
            DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps"
            COMPONENT station)
endforeach()
install(FILES "${KLB_GENERATED_PACKAGING_DIR}/br.com.tarvos.klb.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo" COMPONENT station)
install(FILES "${KLB_GENERATED_PACKAGING_DIR}/klb.1.gz"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/man/man1" COMPONENT station)
install(FILES "${KLB_PACKAGING_DIR}/copyright" "${KLB_GENERATED_PACKAGING_DIR}/changelog.gz"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/klb" COMPONENT station)

set(CPACK_PACKAGE_NAME "klb")
set(CPACK_PACKAGE_VENDOR "Tarvos Informática")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Central de Impressão Tarvos: etiquetas, ARs e DANFEs de postagem")
# Lines of at most 80 characters, as Debian's description format asks.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Imprime os arquivos de dados .klb do Sirk e das integrações de marketplaces:\n"
    "etiquetas dos Correios 10x15 e 10x10, folhas A4 de 4 ou 6 etiquetas, ARs,\n"
    "declarações de conteúdo e DANFEs simplificadas, na impressora térmica, na\n"
    "laser ou em arquivos PDF.")
set(CPACK_GENERATOR "DEB;TGZ")
set(CPACK_PACKAGING_INSTALL_PREFIX "${KLB_PACKAGE_PREFIX}")
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};KLB;station;/")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_FILE_NAME "klb_${PROJECT_VERSION}_${CMAKE_SYSTEM_NAME}")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tarvos <suporte@tarvos.com.br>" CACHE STRING
    "Maintainer field of the .deb")
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.tarvos.com.br")
# The libraries the executable links (Qt, zxing-cpp...) are found by dpkg-shlibdeps; the rest
# is what the station needs beside them: fonts for the documents, Qt's translations for its own
# dialogs, the tools whose triggers register the menu entry and the file type, and the system's
# certificate authorities, which the HTTPS transfers verify the servers against.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-liberation2, shared-mime-info, desktop-file-utils, qt6-translations-l10n, ca-certificates")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)

if(KLB_BUILD_TESTS)
    add_test(NAME install.user_install
             COMMAND bash "${PROJECT_SOURCE_DIR}/tests/install/user_install_test.sh"
                     "${PROJECT_SOURCE_DIR}" "${CMAKE_BINARY_DIR}")
    add_test(NAME install.packages_match_install
             COMMAND bash "${PROJECT_SOURCE_DIR}/tests/install/packages_test.sh"
                     "${PROJECT_SOURCE_DIR}" "${CMAKE_BINARY_DIR}")
    # Both install from the same build tree; one at a time keeps them off each other's files.
    set_tests_properties(install.user_install install.packages_match_install PROPERTIES
                         TIMEOUT 300 RESOURCE_LOCK klb_install_tree)
endif()
