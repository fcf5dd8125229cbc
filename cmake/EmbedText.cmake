# cmake -DOUT=file.cpp -DSYMBOL=name -DINPUTS="a;b" -P EmbedText.cmake: the inputs, one after the other,
# as one C++ string constant `const char SYMBOL[]` with its length in `SYMBOL_LENGTH`.
set(text "")
foreach(input ${INPUTS})
  file(READ ${input} part)
  string(APPEND text "${part}")
endforeach()
# Bytes as hexadecimal escapes, so no text of the inputs can end the literal.
string(HEX "${text}" hex)
string(LENGTH "${text}" length)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${hex}")
file(WRITE ${OUT} "// Made by the build from ${INPUTS}.\n#include <cstddef>\n\n"
     "extern const char ${SYMBOL}[];\nextern const std::size_t ${SYMBOL}_LENGTH;\n"
     "const char ${SYMBOL}[] =\n\"${escaped}\";\nconst std::size_t ${SYMBOL}_LENGTH = ${length};\n")
