# Installing the station: one set of install rules serves packaging/install.sh (a user's own
# install in the data folder) and the .deb and .tar.gz packages built with CPack (`cpack` in the
# build tree), so all three lay down the same files below share/:
#   share/KLB/                      the program folder: KLB, relatorios/, img/
#   share/applications/klb.desktop  the menu entry, also the handler of .klb files
#   share/mime/packages/klb.xml     the file type application/x-klb for *.klb
#   share/icons/hicolor/scalable/apps/klb.svg
include(GNUInstallDirs)

set(KLB_PACKAGE_PREFIX "/usr" CACHE PATH "Install prefix of the .deb and .tar.gz packages")
set(KLB_PROGRAM_FOLDER_DESTINATION "${CMAKE_INSTALL_DATADIR}/KLB")
set(KLB_PACKAGING_DIR "${PROJECT_SOURCE_DIR}/packaging")

# The packaged menu entry names the packaged program folder; install.sh points its copy at the
# folder it fills.
set(KLB_INSTALLED_PROGRAM_FOLDER "${KLB_PACKAGE_PREFIX}/${KLB_PROGRAM_FOLDER_DESTINATION}")
configure_file("${KLB_PACKAGING_DIR}/klb.desktop.in" "${CMAKE_BINARY_DIR}/packaging/klb.desktop" @ONLY)
foreach(script postinst postrm)
    configure_file("${KLB_PACKAGING_DIR}/deb/${script}.in" "${CMAKE_BINARY_DIR}/packaging/deb/${script}"
                   @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                   GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()

install(TARGETS KLB RUNTIME DESTINATION "${KLB_PROGRAM_FOLDER_DESTINATION}" COMPONENT station)
install(DIRECTORY "${PROJECT_SOURCE_DIR}/assets/relatorios" "${PROJECT_SOURCE_DIR}/assets/img"
        DESTINATION "${KLB_PROGRAM_FOLDER_DESTINATION}" COMPONENT station
        PATTERN ".gitkeep" EXCLUDE)
install(FILES "${CMAKE_BINARY_DIR}/packaging/klb.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications" COMPONENT station)
install(FILES "${KLB_PACKAGING_DIR}/klb-mime.xml" RENAME klb.xml
        DESTINATION "${CMAKE_INSTALL_DATADIR}/mime/packages" COMPONENT station)
install(FILES "${KLB_PACKAGING_DIR}/klb.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps" COMPONENT station)

set(CPACK_PACKAGE_NAME "klb")
set(CPACK_PACKAGE_VENDOR "Tarvos")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Central de Impressão Tarvos: etiquetas, ARs e DANFEs de postagem")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Estação de impressão KLB: imprime os arquivos .klb do Sirk e das integrações em etiquetas\n"
    "10x15 e 10x10, folhas A4 de 4 ou 6 etiquetas, ARs, declarações de conteúdo e DANFEs\n"
    "simplificadas, na impressora térmica, na laser ou em PDF.")
set(CPACK_GENERATOR "DEB;TGZ")
set(CPACK_PACKAGING_INSTALL_PREFIX "${KLB_PACKAGE_PREFIX}")
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};KLB;station;/")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_FILE_NAME "klb_${PROJECT_VERSION}_${CMAKE_SYSTEM_NAME}")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tarvos <suporte@tarvos.invalid>" CACHE STRING
    "Maintainer field of the .deb")
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
# The libraries the executable links (Qt, zxing-cpp...) are found by dpkg-shlibdeps; the rest
# is what the station needs beside them: fonts for the documents, the group set up by postinst,
# and the tools whose triggers register the menu entry and the file type.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, adduser, shared-mime-info, desktop-file-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    "${CMAKE_BINARY_DIR}/packaging/deb/postinst;${CMAKE_BINARY_DIR}/packaging/deb/postrm")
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
                         TIMEOUT 120 RESOURCE_LOCK klb_install_tree)
endif()
