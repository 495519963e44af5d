# Writes the uninstaller's list of files (USCITA) from the program folder
# laid out in STADIO: the uninstaller deletes exactly what the setup copied,
# never a folder's whole content, then the folders the setup made, deepest
# first, each only if it is empty by then.
file(GLOB_RECURSE _file RELATIVE ${STADIO} ${STADIO}/*)
list(SORT _file)
set(_testo "")
set(_cartelle "")
foreach(_f IN LISTS _file)
  get_filename_component(_c "${_f}" DIRECTORY)
  while(_c)
    list(APPEND _cartelle "${_c}")
    get_filename_component(_c "${_c}" DIRECTORY)
  endwhile()
  string(REPLACE "/" "\\" _f "${_f}")
  string(APPEND _testo "  Delete \"$INSTDIR\\${_f}\"\n")
endforeach()
list(REMOVE_DUPLICATES _cartelle)
# Reverse order of the sorted list puts each folder after its subfolders.
list(SORT _cartelle)
list(REVERSE _cartelle)
foreach(_c IN LISTS _cartelle)
  string(REPLACE "/" "\\" _c "${_c}")
  string(APPEND _testo "  RMDir \"$INSTDIR\\${_c}\"\n")
endforeach()
file(WRITE ${USCITA} "${_testo}")
