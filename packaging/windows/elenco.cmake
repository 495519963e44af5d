# Writes the uninstaller's list of files (USCITA) from the program folder
# laid out in STADIO: the uninstaller deletes exactly what the setup copied,
# never a folder's whole content.
file(GLOB_RECURSE _file RELATIVE ${STADIO} ${STADIO}/*)
list(SORT _file)
set(_testo "")
foreach(_f IN LISTS _file)
  string(REPLACE "/" "\\" _f "${_f}")
  string(APPEND _testo "  Delete \"$INSTDIR\\${_f}\"\n")
endforeach()
file(WRITE ${USCITA} "${_testo}")
