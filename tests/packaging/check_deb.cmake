# Builds the Debian package into WORK and checks its name, its file list
# and its dependencies.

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
    ./usr/share/applications/org.example.QuorviaZEL7.desktop
    ./usr/share/applications/org.example.CarteoZEL7.desktop
    ./usr/share/metainfo/org.example.QuorviaZEL7.metainfo.xml
    ./usr/share/mime/packages/quorvia-zel7.xml
    ./usr/share/icons/hicolor/scalable/apps/org.example.QuorviaZEL7.svg
    ./usr/share/icons/hicolor/48x48/apps/org.example.QuorviaZEL7.png
    ./usr/share/man/man1/quorvia-bank.1
    ./usr/share/man/man1/carteo-print.1)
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
file(REMOVE_RECURSE ${WORK})
