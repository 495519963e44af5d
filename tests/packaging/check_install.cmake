# Installs the build into WORK (a DESTDIR, prefix /usr) and checks the tree:
# every file where the desktop expects it, and every program answering
# --version with the product's version and --help with its usage.

file(REMOVE_RECURSE ${WORK})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${WORK} ${CMAKE_COMMAND} --install ${BUILD} --prefix /usr
  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${err}")
endif()

set(programmi quorvia-bank carteo-print)
set(attesi
  usr/bin/quorvia-bank
  usr/bin/carteo-print
  usr/share/quorvia-zel7/zel7.dat
  usr/share/quorvia-zel7/installato
  usr/share/man/man1/quorvia-bank.1.gz
  usr/share/man/man1/carteo-print.1.gz
  usr/share/doc/quorvia-zel7/README.md
  usr/share/doc/quorvia-zel7/README.banco.md)
if(GUI)
  list(APPEND programmi Quorvia_ZEL7 CarteoZEL7)
  list(APPEND attesi
    usr/bin/Quorvia_ZEL7
    usr/bin/CarteoZEL7
    usr/share/applications/${ID_TRAINER}.desktop
    usr/share/applications/${ID_STAMPA}.desktop
    usr/share/metainfo/${ID_TRAINER}.metainfo.xml
    usr/share/mime/packages/quorvia-zel7.xml
    usr/share/icons/hicolor/scalable/apps/${ID_TRAINER}.svg)
  foreach(n 16 32 48 64 128 256)
    list(APPEND attesi usr/share/icons/hicolor/${n}x${n}/apps/${ID_TRAINER}.png)
  endforeach()
endif()

set(mancanti "")
foreach(f IN LISTS attesi)
  if(NOT EXISTS ${WORK}/${f})
    list(APPEND mancanti ${f})
  endif()
endforeach()
if(mancanti)
  message(FATAL_ERROR "missing from the installed tree: ${mancanti}")
endif()

# Nothing of the build's own leftovers (statistics, logs, tests) goes along.
file(GLOB_RECURSE tutti RELATIVE ${WORK} ${WORK}/*)
foreach(f IN LISTS tutti)
  if(f MATCHES "\\.rec$|\\.log$|_tests$|tst_")
    message(FATAL_ERROR "unexpected file in the installed tree: ${f}")
  endif()
endforeach()

# The man page names the same version (read before its compression).
file(READ ${BUILD}/packaging/quorvia-bank.1 man)
if(NOT man MATCHES "Quorvia ZEL7 ${VERSIONE}")
  message(FATAL_ERROR "the man page does not name version ${VERSIONE}")
endif()

foreach(p IN LISTS programmi)
  execute_process(COMMAND ${WORK}/usr/bin/${p} --version
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "${p} ${VERSIONE}\n")
    message(FATAL_ERROR "${p} --version: exit ${rc}, \"${out}\" ${err}")
  endif()
  execute_process(COMMAND ${WORK}/usr/bin/${p} --help
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "^[Uu]so:")
    message(FATAL_ERROR "${p} --help: exit ${rc}, \"${out}\" ${err}")
  endif()
endforeach()

# The installed tool installs and removes a user's bank, and then names the
# installed shared bank as the one in use (this DESTDIR's program folder is
# writable and holds no bank, so the lookup ends in share/quorvia-zel7).
execute_process(COMMAND ${WORK}/usr/bin/quorvia-bank install ${PLAIN} ${WORK}/dati
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS ${WORK}/dati/zel7.dat)
  message(FATAL_ERROR "install of the sample bank: exit ${rc}, ${out} ${err}")
endif()
execute_process(COMMAND ${WORK}/usr/bin/quorvia-bank uninstall ${WORK}/dati
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "banco in uso: ${WORK}/usr/share/quorvia-zel7/zel7.dat")
  message(FATAL_ERROR "uninstall: exit ${rc}, ${out} ${err}")
endif()
file(REMOVE_RECURSE ${WORK})
