# Fails when the catalogue holds a text without its translation (lupdate marks those
# "unfinished", plural texts too) or a translation or plural form that is empty.
file(READ ${CATALOGUE} text)
# A list holds what is matched: the texts' own semicolons would split it.
string(REPLACE ";" "," text "${text}")
string(REGEX MATCHALL "<source>[^<]*</source>[ \n\r\t]*<translation type=\"unfinished\"" open "${text}")
string(REGEX MATCHALL "<translation></translation>|<translation/>|<numerusform></numerusform>|<numerusform/>" empty
       "${text}")
list(LENGTH open open_count)
list(LENGTH empty empty_count)
if(open_count GREATER 0 OR empty_count GREATER 0)
  message(FATAL_ERROR "${CATALOGUE}: ${open_count} texts without a translation, ${empty_count} empty:\n${open}")
endif()
string(REGEX MATCHALL "<message[ >]" messages "${text}")
string(REGEX MATCHALL "<message numerus=\"yes\">" plurals "${text}")
list(LENGTH messages count)
list(LENGTH plurals plural_count)
message(STATUS "${count} texts (${plural_count} with plural forms), all translated")
