# Installs the help pages (the project's README, and the script language's reference it links to in docs/) into the
# data folder with the program and the examples named where this installation puts them, so that a command they show
# runs as written from any folder: "build/frontend/dalvenor" becomes DIR/bin/dalvenor and "examples/..."
# DIR/share/dalvenor/examples/.... Run by "cmake --install"; the variables DALVENOR_HELP_SOURCE,
# DALVENOR_HELP_BINDIR and DALVENOR_HELP_DATADIR are set before it.
foreach(kind BINDIR DATADIR)
  if(IS_ABSOLUTE "${DALVENOR_HELP_${kind}}")
    set(${kind} "${DALVENOR_HELP_${kind}}")
  else()
    set(${kind} "${CMAKE_INSTALL_PREFIX}/${DALVENOR_HELP_${kind}}")
  endif()
endforeach()
foreach(help_page README.md docs/script_language.md)
  file(READ "${DALVENOR_HELP_SOURCE}/${help_page}" page)
  string(REPLACE "build/frontend/dalvenor" "${BINDIR}/dalvenor" page "${page}")
  # A name of the examples folder, not a part of a longer path (".../share/dalvenor/examples/" stays as it is).
  string(REGEX REPLACE "([ `(])examples/" "\\1${DATADIR}/examples/" page "${page}")
  set(installed "$ENV{DESTDIR}${DATADIR}/${help_page}")
  message(STATUS "Installing: ${installed}")
  file(WRITE "${installed}" "${page}")
  list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${installed}")
endforeach()
