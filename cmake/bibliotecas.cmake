# How the program's own libraries are built.
#
# Each subsystem is a shared library: the program and every test program link
# the same copy instead of carrying their own (43 test programs each holding
# the whole program made the build tree gigabytes and the links most of the
# build). They are private to Tarvex: installed in <libdir>/tarvex, found by
# the program through its RPATH, never put on the system's library path.

include(GNUInstallDirs)

set(CMAKE_POSITION_INDEPENDENT_CODE ON)
# A program is linked again when a library's headers change (its objects are
# then recompiled), not every time a library's .so is rebuilt: changing one
# file of the store relinks the store alone.
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)
# All of them side by side in the build tree, where the package's dependency
# scan looks for them too.
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
# Debian's place for a program's private libraries, /usr/lib/<triplet>/tarvex
# (outside the linker's path, so the package needs no ldconfig scripts).
if(CMAKE_LIBRARY_ARCHITECTURE)
    set(TARVEX_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/tarvex)
else()
    set(TARVEX_LIBDIR ${CMAKE_INSTALL_LIBDIR}/tarvex)
endif()
# Installed programs find the libraries relative to themselves, so an unpacked
# package runs from wherever it was unpacked; the build tree keeps its own
# absolute RPATHs.
set(TARVEX_RPATH_PROGRAMA "$ORIGIN/../${TARVEX_LIBDIR}")

# ccache, when the machine has it, keeps what was compiled across build trees
# (a fresh clone, another work tree, a cleaned build): the paths under the
# source tree are hashed relative to it, and the precompiled header is
# accepted by the cache.
option(TARVEX_CCACHE "Compile through ccache when it is installed" ON)
if(TARVEX_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    find_program(TARVEX_CCACHE_PROGRAMA ccache)
    if(TARVEX_CCACHE_PROGRAMA)
        set(CMAKE_CXX_COMPILER_LAUNCHER
            ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1
            CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
            ${TARVEX_CCACHE_PROGRAMA})
        if(TARVEX_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
            add_compile_options(-fpch-preprocess)
        endif()
    endif()
endif()

# The Qt and standard headers nearly every file includes, compiled once for
# the whole build: every library and test program reuses this one header.
# Its target defines only what every user of it defines too (QT_CORE_LIB,
# QT_NO_DEBUG); the other modules' headers come in through their paths alone.
if(TARVEX_PCH)
    add_library(tarvex_pch OBJECT ${CMAKE_CURRENT_LIST_DIR}/pch.cpp)
    target_link_libraries(tarvex_pch PRIVATE Qt6::Core)
    foreach(_modulo Gui Widgets Sql)
        target_include_directories(tarvex_pch PRIVATE $<TARGET_PROPERTY:Qt6::${_modulo},INTERFACE_INCLUDE_DIRECTORIES>)
    endforeach()
    target_precompile_headers(tarvex_pch PRIVATE
        <QString> <QStringList> <QList> <QHash> <QVariant> <QDate> <QTime> <QDateTime>
        <QObject> <QPointer> <QRegularExpression> <QLocale> <functional> <memory> <vector>
        <QSqlQuery> <QSqlDatabase>
        <QWidget> <QDialog> <QLabel> <QLineEdit> <QPushButton> <QComboBox> <QBoxLayout>
        <QFormLayout> <QGridLayout> <QToolButton> <QTableView> <QHeaderView> <QCheckBox>
        <QRadioButton> <QButtonGroup> <QGroupBox> <QDateEdit> <QApplication> <QPainter>)
endif()

# Uses the shared precompiled header, when there is one.
function(tarvex_usa_pch alvo)
    if(TARVEX_PCH)
        target_precompile_headers(${alvo} REUSE_FROM tarvex_pch)
    endif()
endfunction()

# tarvex_biblioteca(NAME SOURCES...): a shared library of the program.
function(tarvex_biblioteca nome)
    add_library(${nome} SHARED ${ARGN})
    # No export macro is used, and a define of its own would keep the library
    # from sharing the precompiled header.
    set_target_properties(${nome} PROPERTIES INSTALL_RPATH "$ORIGIN" DEFINE_SYMBOL "")
    tarvex_usa_pch(${nome})
    install(TARGETS ${nome} LIBRARY DESTINATION ${TARVEX_LIBDIR} NAMELINK_SKIP)
endfunction()
