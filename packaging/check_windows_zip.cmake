# Checks the Windows zip that `cpack -G ZIP` made in the build folder of the windows preset:
#
#   cmake -DZIP=build/windows/lavra-VERSION-windows-x64.zip -DSOURCE_DIR=. -P check_windows_zip.cmake
#
# Its one top folder holds the four programs, the guide as LEIAME.txt (the text of LEIAME.md with
# the byte-order mark and CR-LF ends that packaging/windows_text.cmake gives it), COMO-COMECAR.txt,
# the page (lavra.html) and the example tables; a .md file, which Windows has no program for, is
# not there.
foreach(variable ZIP SOURCE_DIR)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "check_windows_zip.cmake needs -D${variable}=...")
  endif()
endforeach()
get_filename_component(zip ${ZIP} ABSOLUTE)
get_filename_component(top ${zip} NAME_WLE)
set(unpacked ${CMAKE_CURRENT_BINARY_DIR}/check_windows_zip)
file(REMOVE_RECURSE ${unpacked})
file(MAKE_DIRECTORY ${unpacked})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${zip} WORKING_DIRECTORY ${unpacked}
                RESULT_VARIABLE unpacked_status)
if(NOT unpacked_status EQUAL 0)
  message(FATAL_ERROR "${zip} cannot be unpacked")
endif()
foreach(file lavra.exe lavra-exato.exe lavra-semente.exe lavra-tabelas.exe LEIAME.txt
             COMO-COMECAR.txt LICENSE lavra.html examples/producao.txt examples/vpl.txt examples/planilha.csv)
  if(NOT EXISTS ${unpacked}/${top}/${file})
    message(FATAL_ERROR "${zip} has no ${top}/${file}")
  endif()
endforeach()
file(GLOB_RECURSE markdown RELATIVE ${unpacked} ${unpacked}/*.md)
if(markdown)
  message(FATAL_ERROR "${zip} holds ${markdown}, which Windows has no program to open")
endif()
foreach(pair "LEIAME.txt|${SOURCE_DIR}/LEIAME.md" "COMO-COMECAR.txt|${SOURCE_DIR}/packaging/COMO-COMECAR.txt")
  string(REPLACE "|" ";" pair "${pair}")
  list(GET pair 0 shipped)
  list(GET pair 1 source)
  file(READ ${unpacked}/${top}/${shipped} shipped_text HEX)
  file(READ ${source} source_text HEX)
  # The byte-order mark, then each LF of the source as CR-LF.
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\1 " source_bytes "${source_text}")
  string(REPLACE "0a " "0d 0a " source_bytes "${source_bytes}")
  string(REPLACE " " "" expected "efbbbf${source_bytes}")
  if(NOT shipped_text STREQUAL expected)
    message(FATAL_ERROR "${top}/${shipped} is not ${source} as Notepad opens it")
  endif()
endforeach()
file(REMOVE_RECURSE ${unpacked})
message(STATUS "${zip}: the programs, LEIAME.txt, COMO-COMECAR.txt, lavra.html and the examples")
