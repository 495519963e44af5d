# Builds the Debian package into WORK and checks its name, its file list,
# its dependencies, its binaries (hardened and stripped), its man pages (found
# by man in an Italian and in a C locale, never hyphenated) and, where
# lintian is installed (LINTIAN), that Debian's checker reports no error and
# no warning.

file(REMOVE_RECURSE ${WORK})
execute_process(
  COMMAND ${CPACK} -G DEB -B ${WORK} --config ${BUILD}/CPackConfig.cmake
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cpack failed: ${out} ${err}")
endif()
file(GLOB deb ${WORK}/quorvia-zel7_${VERSIONE}_*.deb)
list(LENGTH deb n)
if(NOT n EQUAL 1)
  file(GLOB tutti ${WORK}/*)
  message(FATAL_ERROR "expected one quorvia-zel7_${VERSIONE}_<arch>.deb, found: ${tutti}")
endif()

execute_process(COMMAND ${DPKG_DEB} -c ${deb} OUTPUT_VARIABLE elenco RESULT_VARIABLE rc)
foreach(f
    ./usr/bin/Quorvia_ZEL7 ./usr/bin/CarteoZEL7 ./usr/bin/carteo-print ./usr/bin/quorvia-bank
    ./usr/share/quorvia-zel7/zel7.dat
    ./usr/share/applications/${ID_TRAINER}.desktop
    ./usr/share/applications/${ID_STAMPA}.desktop
    ./usr/share/metainfo/${ID_TRAINER}.metainfo.xml
    ./usr/share/mime/packages/quorvia-zel7.xml
    ./usr/share/icons/hicolor/scalable/apps/${ID_TRAINER}.svg
    ./usr/share/icons/hicolor/48x48/apps/${ID_TRAINER}.png
    ./usr/share/man/man1/quorvia-bank.1.gz
    ./usr/share/man/man1/carteo-print.1.gz
    ./usr/share/man/man1/Quorvia_ZEL7.1.gz
    ./usr/share/man/man1/CarteoZEL7.1.gz
    ./usr/share/doc/quorvia-zel7/copyright
    ./usr/share/doc/quorvia-zel7/changelog.gz)
  string(FIND "${elenco}" " ${f}\n" pos)
  if(pos EQUAL -1)
    message(FATAL_ERROR "${f} is not in the package:\n${elenco}")
  endif()
endforeach()
# Statistics and logs are the users', never the package's.
if(elenco MATCHES "\\.rec\n|\\.log\n|/home/")
  message(FATAL_ERROR "the package carries user data:\n${elenco}")
endif()

execute_process(COMMAND ${DPKG_DEB} -f ${deb} Depends OUTPUT_VARIABLE dipende)
foreach(d libqt6widgets6 libzip4 libc6 fonts-dejavu-core fonts-liberation2 xdg-utils
          qt6-translations-l10n)
  if(NOT dipende MATCHES "(^|[ ,])${d}([ ,(]|\n|$)")
    message(FATAL_ERROR "the package does not depend on ${d}: ${dipende}")
  endif()
endforeach()

# The PDF import's library and the download's, found by the shared-library
# dependencies of the programs that use them.
if(IMPORTA)
  foreach(d libpoppler-cpp0v5 libqt6network6)
    if(NOT dipende MATCHES "(^|[ ,])${d}([ ,(]|\n|$)")
      message(FATAL_ERROR "the package does not depend on ${d}: ${dipende}")
    endif()
  endforeach()
endif()

execute_process(COMMAND ${DPKG_DEB} -f ${deb} Recommends OUTPUT_VARIABLE raccomanda)
if(NOT raccomanda MATCHES "libreoffice-writer")
  message(FATAL_ERROR "the package recommends no program that opens .docx: ${raccomanda}")
endif()
if(IMPORTA AND NOT raccomanda MATCHES "ca-certificates")
  message(FATAL_ERROR "the package does not recommend the certificate authorities the download needs: ${raccomanda}")
endif()
execute_process(COMMAND ${DPKG_DEB} -f ${deb} Description OUTPUT_VARIABLE descrizione)
string(REPLACE "\n" ";" righe "${descrizione}")
foreach(r ${righe})
  string(LENGTH "${r}" n)
  if(n GREATER 80)
    message(FATAL_ERROR "description line of ${n} columns: ${r}")
  endif()
endforeach()

# The installed tree, unpacked.
set(radice ${WORK}/radice)
execute_process(COMMAND ${DPKG_DEB} -x ${deb} ${radice} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -x failed")
endif()

# Every program stripped and built with Debian's hardening: stack
# protector, relocations bound at start-up and made read-only.
find_program(READELF readelf)
find_program(FILE_CMD file)
file(GLOB programmi ${radice}/usr/bin/*)
foreach(p ${programmi})
  if(FILE_CMD)
    execute_process(COMMAND ${FILE_CMD} -b ${p} OUTPUT_VARIABLE tipo)
    if(tipo MATCHES "not stripped" OR tipo MATCHES "debug_info")
      message(FATAL_ERROR "${p} is not stripped: ${tipo}")
    endif()
  endif()
  if(READELF)
    execute_process(COMMAND ${READELF} -d -W ${p} OUTPUT_VARIABLE dinamica)
    if(NOT dinamica MATCHES "BIND_NOW|FLAGS[^\n]*NOW")
      message(FATAL_ERROR "${p} is not linked with -z now:\n${dinamica}")
    endif()
    execute_process(COMMAND ${READELF} -l -W ${p} OUTPUT_VARIABLE segmenti)
    if(NOT segmenti MATCHES "GNU_RELRO")
      message(FATAL_ERROR "${p} has no read-only relocations")
    endif()
    execute_process(COMMAND ${READELF} --dyn-syms -W ${p} OUTPUT_VARIABLE simboli)
    if(NOT simboli MATCHES "__stack_chk_fail")
      message(FATAL_ERROR "${p} is built without the stack protector")
    endif()
    if(simboli MATCHES "__[a-z_]+_chk@")
      set(fortificato ON)
    endif()
  endif()
endforeach()
if(READELF AND NOT fortificato)
  message(FATAL_ERROR "no program uses fortified functions: built without _FORTIFY_SOURCE")
endif()

# man finds every page in an Italian and in a C locale, and paths are never
# cut by hyphenation, whatever the width.
find_program(MAN man)
if(MAN)
  foreach(nome quorvia-bank carteo-print Quorvia_ZEL7 CarteoZEL7)
    foreach(lingua C C.UTF-8 it_IT.UTF-8 it_IT)
      execute_process(
        COMMAND ${CMAKE_COMMAND} -E env LANG=${lingua} LC_ALL=${lingua} LANGUAGE=
                MANPATH=${radice}/usr/share/man ${MAN} -w ${nome}
        OUTPUT_VARIABLE trovata OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
      if(NOT rc EQUAL 0 OR NOT trovata STREQUAL "${radice}/usr/share/man/man1/${nome}.1.gz")
        message(FATAL_ERROR "man -w ${nome} in ${lingua}: ${rc} \"${trovata}\"")
      endif()
    endforeach()
    foreach(larghezza 50 60 66 72 80 100)
      execute_process(
        COMMAND ${CMAKE_COMMAND} -E env LANG=C.UTF-8 LC_ALL=C.UTF-8 MANWIDTH=${larghezza}
                ${MAN} -l -Tutf8 -E UTF-8 ${radice}/usr/share/man/man1/${nome}.1.gz
        OUTPUT_VARIABLE testo ERROR_VARIABLE avvisi)
      string(REGEX MATCH "[^\n]*[-‐]\n" tagliata "${testo}")
      if(tagliata)
        message(FATAL_ERROR "man ${nome} at ${larghezza} columns cuts a word: ${tagliata}")
      endif()
    endforeach()
  endforeach()
endif()

if(LINTIAN)
  execute_process(COMMAND ${LINTIAN} --tag-display-limit 0 ${deb}
    OUTPUT_VARIABLE rapporto ERROR_VARIABLE errori RESULT_VARIABLE rc)
  if(rapporto MATCHES "(^|\n)[EW]: ")
    message(FATAL_ERROR "lintian reports errors or warnings:\n${rapporto}")
  endif()
  if(rc GREATER 1)
    message(FATAL_ERROR "lintian failed (${rc}): ${errori}")
  endif()
  message(STATUS "lintian: no error, no warning\n${rapporto}")
endif()
file(REMOVE_RECURSE ${WORK})
