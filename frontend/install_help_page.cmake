# Installs the help page (the project's README) into the data folder with the program and the examples named where
# this installation puts them, so that a command it shows runs as written from any folder: "build/frontend/dalvenor"
# becomes DIR/bin/dalvenor and "examples/..." DIR/share/dalvenor/examples/.... Run by "cmake --install"; the
# variables DALVENOR_HELP_PAGE, DALVENOR_HELP_BINDIR and DALVENOR_HELP_DATADIR are set before it.
foreach(kind BINDIR DATADIR)
  if(IS_ABSOLUTE "${DALVENOR_HELP_${kind}}")
    set(${kind} "${DALVENOR_HELP_${kind}}")
  else()
    set(${kind} "${CMAKE_INSTALL_PREFIX}/${DALVENOR_HELP_${kind}}")
  endif()
endforeach()
file(READ "${DALVENOR_HELP_PAGE}" page)
string(REPLACE "build/frontend/dalvenor" "${BINDIR}/dalvenor" page "${page}")
# A name of the examples folder, not a part of a longer path (".../share/dalvenor/examples/" stays as it is).
string(REGEX REPLACE "([ `(])examples/" "\\1${DATADIR}/examples/" page "${page}")
set(installed "$ENV{DESTDIR}${DATADIR}/README.md")
message(STATUS "Installing: ${installed}")
file(WRITE "${installed}" "${page}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${installed}")
