# The client's look for every resource library that carries pages: the theme sheet with its
# tokens expanded, and drawings rendered to pictures.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(TESSEL_THEME_DIR ${CMAKE_CURRENT_LIST_DIR})

# tessel_theme_sheet(<theme.css to make>)
function(tessel_theme_sheet out)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${TESSEL_THEME_DIR}/theme.css -DTOKENS=${TESSEL_THEME_DIR}/tokens.txt
            -DOUT=${out} -P ${TESSEL_THEME_DIR}/ExpandTokens.cmake
    DEPENDS ${TESSEL_THEME_DIR}/theme.css ${TESSEL_THEME_DIR}/tokens.txt ${TESSEL_THEME_DIR}/ExpandTokens.cmake
    COMMENT "Theme: expanding the tokens into theme.css")
endfunction()

# tessel_svg_picture(<drawing.svg> <picture.png> [SIZE <pixels>]): at the drawing's own size, or
# square at SIZE.
function(tessel_svg_picture svg png)
  cmake_parse_arguments(A "" "SIZE" "" ${ARGN})
  set(size "")
  if(A_SIZE)
    set(size -w ${A_SIZE} -h ${A_SIZE})
  endif()
  add_custom_command(OUTPUT ${png}
    COMMAND ${RSVG_CONVERT} ${size} -o ${png} ${svg}
    DEPENDS ${svg} VERBATIM)
endfunction()
