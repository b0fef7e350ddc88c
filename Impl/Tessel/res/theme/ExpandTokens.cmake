# cmake -DTEMPLATE=theme.css -DTOKENS=tokens.txt -DOUT=out.css -P ExpandTokens.cmake
# The engine's CSS has no variables: every token name between two at signs in the sheet is replaced by the value the token
# table gives that name ("name  value" lines, '#' starts a comment). A name the table lacks stops
# the build, so a typing error cannot leave a broken rule in the sheet.
file(STRINGS ${TOKENS} lines)
file(READ ${TEMPLATE} text)
foreach(line IN LISTS lines)
  string(STRIP "${line}" line)
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  if(NOT line MATCHES "^([a-z0-9-]+)[ \t]+(.+)$")
    message(FATAL_ERROR "${TOKENS}: not a token line: ${line}")
  endif()
  string(REPLACE "@${CMAKE_MATCH_1}@" "${CMAKE_MATCH_2}" text "${text}")
endforeach()
string(REGEX MATCH "@[a-z0-9-]+@" left "${text}")
if(left)
  message(FATAL_ERROR "${TEMPLATE}: no token ${left} in ${TOKENS}")
endif()
file(WRITE ${OUT}.new "/* Made by the build from theme/theme.css and theme/tokens.txt; edit those. */\n${text}")
configure_file(${OUT}.new ${OUT} COPYONLY)
