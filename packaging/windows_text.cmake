# Writes a text file as Windows' Notepad opens it by a double click, the planners' guide among
# them, since Windows has no program for a .md file:
#
#   cmake -DINPUT=LEIAME.md -DOUTPUT=LEIAME.txt -P windows_text.cmake
#
# The text is the same, with a UTF-8 byte-order mark, which older Notepads need to show the
# accents, and CR-LF line ends.
foreach(variable INPUT OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "windows_text.cmake needs -D${variable}=...")
  endif()
endforeach()
file(READ ${INPUT} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
# The byte-order mark, U+FEFF in UTF-8.
string(ASCII 239 187 191 mark)
file(WRITE ${OUTPUT} "${mark}${text}")
