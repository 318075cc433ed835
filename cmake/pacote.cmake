# Installation and the Debian package (bash scripts/package, or cpack -G DEB in build/).
#
# Installs the program, its menu entry, icons, AppStream data, manual page and
# the package's documentation under CMAKE_INSTALL_PREFIX (/usr in the package).
# Nothing is written to the users' homes, so removing the package leaves their
# settings and databases where they are.

include(GNUInstallDirs)

# The date of the release named by project(VERSION): the package's changelog,
# the AppStream release and the manual page carry it. Change both together.
set(TARVEX_DATA_VERSAO "2026-12-13")
set(TARVEX_MANTENEDOR "Equipe do Tarvex <tarvex@example.com>" CACHE STRING
    "Maintainer of the Debian package (Name <address>)")
set(TARVEX_APPSTREAM_ID "br.com.tarvex.Tarvex")

set(_recursos ${PROJECT_SOURCE_DIR}/resources)
set(_gerados ${PROJECT_BINARY_DIR}/pacote)
set(_docdir ${CMAKE_INSTALL_DATADIR}/doc/tarvex)

execute_process(COMMAND date -u -R -d "${TARVEX_DATA_VERSAO} 12:00"
                OUTPUT_VARIABLE TARVEX_DATA_VERSAO_RFC OUTPUT_STRIP_TRAILING_WHITESPACE)
configure_file(${_recursos}/tarvex.metainfo.xml.in ${_gerados}/${TARVEX_APPSTREAM_ID}.metainfo.xml @ONLY)
configure_file(${_recursos}/tarvex.1.in ${_gerados}/tarvex.1 @ONLY)
configure_file(${_recursos}/changelog.in ${_gerados}/changelog @ONLY)

# Debian wants manual pages and changelogs compressed, reproducibly (-n: no name or time).
set(_comprimidos)
foreach(_arquivo tarvex.1 changelog)
    add_custom_command(OUTPUT ${_gerados}/${_arquivo}.gz
                       COMMAND gzip -9 -n -c ${_gerados}/${_arquivo} > ${_gerados}/${_arquivo}.gz
                       DEPENDS ${_gerados}/${_arquivo} VERBATIM)
    list(APPEND _comprimidos ${_gerados}/${_arquivo}.gz)
endforeach()

# The menu shows the icon at many sizes; desktops that cannot scale SVG take
# the PNG nearest the size they want.
set(TARVEX_TAMANHOS_ICONE 16 22 24 32 48 64 128 256)
find_program(TARVEX_RSVG_CONVERT rsvg-convert)
set(_pngs)
if(TARVEX_RSVG_CONVERT)
    foreach(_lado IN LISTS TARVEX_TAMANHOS_ICONE)
        set(_png ${_gerados}/icones/${_lado}/tarvex.png)
        add_custom_command(OUTPUT ${_png}
                           COMMAND ${CMAKE_COMMAND} -E make_directory ${_gerados}/icones/${_lado}
                           COMMAND ${TARVEX_RSVG_CONVERT} -w ${_lado} -h ${_lado} -o ${_png} ${_recursos}/tarvex.svg
                           DEPENDS ${_recursos}/tarvex.svg VERBATIM)
        list(APPEND _pngs ${_png})
        install(FILES ${_png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_lado}x${_lado}/apps)
    endforeach()
else()
    message(WARNING "rsvg-convert (librsvg2-bin) não encontrado: o pacote sai sem os ícones PNG. Rode scripts/setup.")
endif()
add_custom_target(tarvex_pacote_arquivos ALL DEPENDS ${_comprimidos} ${_pngs})

# Debian's hardening: with relro (the toolchain's default) a GOT made read-only at start.
target_link_options(tarvex PRIVATE LINKER:-z,now)
set_target_properties(tarvex PROPERTIES INSTALL_RPATH "${TARVEX_RPATH_PROGRAMA}")
install(TARGETS tarvex RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${_recursos}/tarvex.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_recursos}/tarvex.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${_gerados}/${TARVEX_APPSTREAM_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The program speaks only Portuguese, so its one manual page is the default one.
install(FILES ${_gerados}/tarvex.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${_recursos}/copyright ${_gerados}/changelog.gz DESTINATION ${_docdir})

# ---- the .deb ---------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarvex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Equipe do Tarvex")
set(CPACK_PACKAGE_CONTACT ${TARVEX_MANTENEDOR})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "acompanhamento de processos para escritórios de advocacia")
# The summary above is the synopsis; CPack indents these lines for the control file.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"O Tarvex organiza o dia a dia de um escritório de advocacia brasileiro:
processos com clientes, partes e andamentos, pauta do escritório e agendas
pessoais, feriados e cálculo de prazos, índices e correção monetária, conta
corrente, honorários, usuários e direitos de acesso, auditoria, correio
interno, relatórios e etiquetas.

Os dados ficam num arquivo SQLite local ou, para várias estações ao mesmo
tempo, num servidor PostgreSQL do escritório.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_NAME tarvex)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TARVEX_MANTENEDOR})
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries the program links come from dpkg-shlibdeps; what Qt loads at
# run time is named here: the database drivers, the SVG icon plug-ins, and
# Qt's own Portuguese texts (the standard buttons).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The program's own libraries come in the package itself: dpkg-shlibdeps
# finds them in the build tree instead of asking which package provides them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_LIBRARY_OUTPUT_DIRECTORY})
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, libqt6sql6-psql, libqt6svg6, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "postgresql")
include(CPack)
