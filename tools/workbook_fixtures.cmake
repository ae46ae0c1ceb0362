# Writes tests/fixtures' workbooks from the example tables: flat OpenDocument spreadsheets (.fods)
# made here, which LibreOffice converts to .xlsx and .ods, so that the files the tests read are
# LibreOffice's own. planilhas has the sheets
#   Longa     the long form, its productions as formulas (=0+P) that keep their value
#   Erro      the long form with the production of mine 3, option 4 a formula's error (=1/0)
#   Data      the long form with that production a date
#   Texto     the long form with that production a text
# and producao and vpl the sheets
#   Notas     a note, in text
#   Tabela    the table in its own shape, with a header row and the mines' names
# cmake -DEXAMPLES=examples -DOUTPUT=DIR -DSOFFICE=/usr/bin/soffice -P tools/workbook_fixtures.cmake
foreach(variable EXAMPLES OUTPUT SOFFICE)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "give -D${variable}=...")
  endif()
endforeach()
# Run by CTest where no LibreOffice was found, the test skips, unless CI asks for it.
if(NOT SOFFICE)
  if(DEFINED ENV{LAVRA_REQUIRE_SOFFICE})
    message(FATAL_ERROR "LAVRA_REQUIRE_SOFFICE is set, but no soffice was found")
  endif()
  message("skipped: no soffice (LibreOffice) to write the workbooks with")
  return()
endif()

function(read_table path result)
  file(READ "${path}" text)
  string(REGEX MATCHALL "[^ \t\r\n]+" words "${text}")
  set(${result} ${words} PARENT_SCOPE)
endfunction()
read_table("${EXAMPLES}/producao.txt" production)
read_table("${EXAMPLES}/vpl.txt" npv)
set(MINES 7)
set(OPTIONS 16)

function(text_cell text result)
  set(${result} "<table:table-cell office:value-type=\"string\"><text:p>${text}</text:p></table:table-cell>" PARENT_SCOPE)
endfunction()
function(number_cell value result)
  set(${result} "<table:table-cell office:value-type=\"float\" office:value=\"${value}\"><text:p>${value}</text:p></table:table-cell>" PARENT_SCOPE)
endfunction()
function(formula_cell value result)
  set(${result} "<table:table-cell table:formula=\"of:=0+${value}\" office:value-type=\"float\" office:value=\"${value}\"><text:p>${value}</text:p></table:table-cell>" PARENT_SCOPE)
endfunction()

# The long form, the production of mine 3, option 4 replaced by `odd` unless it is "".
function(long_sheet name formulas odd result)
  text_cell("Mina" mine)
  text_cell("Opção" option)
  text_cell("Produção" production_header)
  text_cell("VPL" npv_header)
  set(xml "<table:table table:name=\"${name}\"><table:table-row>${mine}${option}${production_header}${npv_header}</table:table-row>\n")
  math(EXPR last_mine "${MINES} - 1")
  math(EXPR last_option "${OPTIONS} - 1")
  foreach(i RANGE ${last_mine})
    foreach(j RANGE ${last_option})
      math(EXPR at "${i} * ${OPTIONS} + ${j}")
      math(EXPR mine_number "${i} + 1")
      list(GET production ${at} p)
      list(GET npv ${at} v)
      number_cell(${mine_number} c1)
      number_cell(${j} c2)
      if(formulas)
        formula_cell(${p} c3)
      else()
        number_cell(${p} c3)
      endif()
      if(i EQUAL 2 AND j EQUAL 4 AND NOT odd STREQUAL "")
        set(c3 "${odd}")
      endif()
      number_cell(${v} c4)
      string(APPEND xml "<table:table-row>${c1}${c2}${c3}${c4}</table:table-row>\n")
    endforeach()
  endforeach()
  string(APPEND xml "</table:table>\n")
  set(${result} "${xml}" PARENT_SCOPE)
endfunction()

function(wide_sheet name values result)
  text_cell("Mina" corner)
  set(xml "<table:table table:name=\"${name}\"><table:table-row>${corner}")
  math(EXPR last_mine "${MINES} - 1")
  math(EXPR last_option "${OPTIONS} - 1")
  foreach(j RANGE ${last_option})
    text_cell("Opção ${j}" c)
    string(APPEND xml "${c}")
  endforeach()
  string(APPEND xml "</table:table-row>\n")
  foreach(i RANGE ${last_mine})
    math(EXPR mine_number "${i} + 1")
    text_cell("Mina ${mine_number}" c)
    string(APPEND xml "<table:table-row>${c}")
    foreach(j RANGE ${last_option})
      math(EXPR at "${i} * ${OPTIONS} + ${j}")
      list(GET ${values} ${at} value)
      number_cell(${value} c)
      string(APPEND xml "${c}")
    endforeach()
    string(APPEND xml "</table:table-row>\n")
  endforeach()
  string(APPEND xml "</table:table>\n")
  set(${result} "${xml}" PARENT_SCOPE)
endfunction()

long_sheet(Longa TRUE "" long)
wide_sheet(Tabela production production_sheet)
wide_sheet(Tabela npv npv_sheet)
text_cell("Tabela na aba seguinte" note)
set(notes "<table:table table:name=\"Notas\"><table:table-row>${note}</table:table-row></table:table>\n")
long_sheet(Erro FALSE "<table:table-cell table:formula=\"of:=1/0\"><text:p>#DIV/0!</text:p></table:table-cell>" error_sheet)
long_sheet(Data FALSE "<table:table-cell table:style-name=\"dia\" office:value-type=\"date\" office:date-value=\"2024-01-05\"><text:p>05/01/2024</text:p></table:table-cell>" date_sheet)
text_cell("doze" text)
long_sheet(Texto FALSE "${text}" text_sheet)

file(MAKE_DIRECTORY "${OUTPUT}")
function(write_workbook name sheets)
  file(WRITE "${OUTPUT}/${name}.fods" "<?xml version=\"1.0\" encoding=\"UTF-8\"?>
<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\"
 xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\"
 xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"
 xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\"
 xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\"
 xmlns:of=\"urn:oasis:names:tc:opendocument:xmlns:of:1.2\"
 office:version=\"1.2\" office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\">
<office:automatic-styles>
<number:date-style style:name=\"data\"><number:day number:style=\"long\"/><number:text>/</number:text><number:month number:style=\"long\"/><number:text>/</number:text><number:year number:style=\"long\"/></number:date-style>
<style:style style:name=\"dia\" style:family=\"table-cell\" style:data-style-name=\"data\"/>
</office:automatic-styles>
<office:body><office:spreadsheet>
${sheets}</office:spreadsheet></office:body></office:document>
")
endfunction()
write_workbook(planilhas "${long}${error_sheet}${date_sheet}${text_sheet}")
write_workbook(producao "${notes}${production_sheet}")
write_workbook(vpl "${notes}${npv_sheet}")


# A profile of its own, so that a LibreOffice already running elsewhere is not asked to convert.
set(profile "${OUTPUT}/libreoffice-profile")
foreach(format xlsx ods)
  execute_process(
    COMMAND "${SOFFICE}" "-env:UserInstallation=file://${profile}" --headless --norestore
            --convert-to ${format} --outdir "${OUTPUT}" "${OUTPUT}/planilhas.fods"
            "${OUTPUT}/producao.fods" "${OUTPUT}/vpl.fods"
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors TIMEOUT 120)
  foreach(name planilhas producao vpl)
    if(NOT status EQUAL 0 OR NOT EXISTS "${OUTPUT}/${name}.${format}")
      message(FATAL_ERROR "soffice did not convert ${name}.fods to ${format}: ${status} ${errors}")
    endif()
  endforeach()
endforeach()
file(REMOVE_RECURSE "${profile}")
