# What a C++ source declares at namespace scope (its own namespaces' and the anonymous one's names) and
# the using-directives it makes there, read from its tokens rather than from its layout: comments,
# literals and preprocessor lines are dropped, every brace-enclosed body is folded to one mark, and each
# remaining declaration names what it declares however its lines are broken.
#
# Names: constants and variables (every declarator of a line), functions and function templates, types,
# macros. A qualified name (a member's definition, Class::name) is not the file's own and is left out,
# as are operators (their overloads are meant), aliases and a call of a macro at namespace scope
# (TEST(Suite, Name) { ... }: a single word before its parentheses).
#
# Raw string literals are read with an empty delimiter only (R"(...)"), the only kind this tree writes.
# Replaces the pattern's matches again and again until none is left, so that nested brackets fold from
# the innermost out.
function(quendal_fold_nested var pattern replacement)
  set(fold_text "${${var}}")
  while(TRUE)
    string(REGEX REPLACE "${pattern}" "${replacement}" fold_next "${fold_text}")
    if(fold_next STREQUAL fold_text)
      break()
    endif()
    set(fold_text "${fold_next}")
  endwhile()
  set(${var} "${fold_text}" PARENT_SCOPE)
endfunction()

function(quendal_source_names text names_out directives_out)
  string(ASCII 1 end_raw)
  string(ASCII 2 end_block)
  set(id "[A-Za-z_][A-Za-z0-9_]*")
  string(PREPEND text "\n")

  # raw strings first: their text may hold quotes, backslashes and braces
  string(REPLACE ")\"" "${end_raw}" text "${text}")
  string(REGEX REPLACE "R\"\\([^${end_raw}]*${end_raw}" " " text "${text}")
  string(REPLACE "${end_raw}" ")\"" text "${text}")
  # escapes, so that a literal ends at its own quote; a backslash at a line's end joins the next line
  string(REPLACE "\\\\" "  " text "${text}")
  string(REPLACE "\\\"" "  " text "${text}")
  string(REPLACE "\\'" "  " text "${text}")
  string(REPLACE "\\\n" " " text "${text}")
  # comments and literals, whichever opens first
  string(REPLACE "*/" "${end_block}" text "${text}")
  string(REGEX REPLACE "//[^\n]*|/\\*[^${end_block}]*${end_block}|\"[^\"\n]*\"|'[^'\n]*'" " " text "${text}")
  string(REPLACE "${end_block}" "*/" text "${text}")

  set(names)
  string(REGEX MATCHALL "\n[ \t]*#[ \t]*define[ \t]+${id}" defines "${text}")
  foreach(define IN LISTS defines)
    string(REGEX MATCH "${id}$" name "${define}")
    list(APPEND names ${name})
  endforeach()
  string(REGEX REPLACE "\n[ \t]*#[^\n]*" "\n" text "${text}")
  string(REGEX REPLACE "[ \t\r\n]+" " " text "${text}")

  # a namespace's own braces go (its declarations are the file's), every other body folds to "@"
  string(REGEX REPLACE "([^A-Za-z0-9_])(inline +)?namespace( +${id}( *:: *${id})*)? *\\{" "\\1 " text "${text}")
  string(REGEX REPLACE "([^A-Za-z0-9_])extern +\\{" "\\1 " text "${text}")
  string(REGEX REPLACE "\\[\\[[^]]*\\]\\]" " " text "${text}")
  string(REGEX REPLACE "__attribute__ *\\(\\([^()]*\\)\\)|alignas *\\([^()]*\\)" " " text "${text}")
  quendal_fold_nested(text "\\{[^{}]*\\}" "@")
  quendal_fold_nested(text "\\[[^][]*\\]" " ")
  # the braces left are namespaces' ends; a body ends its declaration unless an initialiser goes on
  string(REGEX REPLACE "[{}]" ";" text "${text}")
  string(REGEX REPLACE "@ *([A-Za-z_~])" "@;\\1" text "${text}")
  string(REGEX REPLACE " *:: *" "::" text "${text}")
  string(REGEX REPLACE "operator *\\( *\\)|operator *[^ (A-Za-z0-9_][^(]*|operator +${id}" "operator_" text "${text}")
  string(REPLACE "->" " " text "${text}")

  set(directives)
  # the text holds no other semicolons now, and no square brackets, so it splits into its declarations
  foreach(decl IN LISTS text)
    string(STRIP "${decl}" decl)
    if(decl STREQUAL "")
      continue()
    endif()
    quendal_fold_nested(decl "<[^<>]*>" " ")
    string(REGEX REPLACE "^(template +)+" "" decl "${decl}")
    if(decl MATCHES "^using +namespace +([A-Za-z_:][A-Za-z0-9_:]*)")
      list(APPEND directives ${CMAKE_MATCH_1})
      continue()
    endif()
    if(decl MATCHES "^(using|typedef|namespace|static_assert|friend|extern +template) ")
      continue()
    endif()
    if(decl MATCHES "^(static +)?(struct|class|union|enum) +((class|struct) +)?(${id})")
      list(APPEND names ${CMAKE_MATCH_5})
      continue()
    endif()
    # the first declarator ends where its parameters, its initialiser or its body begins
    set(head "")
    if(decl MATCHES "^[^=(@,]+")
      string(STRIP "${CMAKE_MATCH_0}" head)
    endif()
    if(NOT head MATCHES "::${id}$" AND head MATCHES "[A-Za-z0-9_*&] *[ *&] *(${id})$")
      set(name ${CMAKE_MATCH_1})
      if(NOT name MATCHES "^operator_")
        list(APPEND names ${name})
      endif()
    endif()
    # further declarators: const int kA = f(1, 2), kB = 3; (not a function's, whose parameters or a
    # constructor's initialisers follow its name)
    string(LENGTH "${head}" at)
    string(SUBSTRING "${decl}" ${at} -1 rest)
    if(rest MATCHES "^ *\\(")
      continue()
    endif()
    quendal_fold_nested(rest "\\([^()]*\\)" " ")
    string(REGEX MATCHALL ", *${id} *(=|@|,|$)" more "${rest}")
    foreach(match IN LISTS more)
      string(REGEX MATCH "${id}" name "${match}")
      list(APPEND names ${name})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES names)
  list(REMOVE_DUPLICATES directives)
  set(${names_out} ${names} PARENT_SCOPE)
  set(${directives_out} ${directives} PARENT_SCOPE)
endfunction()
