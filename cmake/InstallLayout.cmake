# Where an installed Kivora-3 keeps its files (GNU layout: bin/, share/kivora/, share/applications/,
# share/icons/, share/man/). Set before the program's targets, which need the data folder's place.
include(GNUInstallDirs)

set(KIVORA_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/kivora)

# The program finds its data folder from its own folder rather than from a path fixed at build
# time, so the installed tree still works when moved as a whole (cmake --install --prefix, or an
# unpacked package).
file(RELATIVE_PATH KIVORA_DATADIR_FROM_BINDIR
  ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/kivora)
