# Fails when the catalogue holds a text without its translation (lupdate marks those
# "unfinished") or a translation that is empty.
file(READ ${CATALOGUE} text)
string(REGEX MATCHALL "<source>[^<]*</source>[ \n\r\t]*<translation type=\"unfinished\"[^<]*</translation>" open "${text}")
string(REGEX MATCHALL "<translation></translation>|<translation/>" empty "${text}")
list(LENGTH open open_count)
list(LENGTH empty empty_count)
if(open_count GREATER 0 OR empty_count GREATER 0)
  message(FATAL_ERROR "${CATALOGUE}: ${open_count} texts without a translation, ${empty_count} empty:\n${open}")
endif()
string(REGEX MATCHALL "<message>" messages "${text}")
list(LENGTH messages count)
message(STATUS "${count} texts, all translated")
