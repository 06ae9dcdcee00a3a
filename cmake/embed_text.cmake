# Writes OUTPUT, a C++ file that defines the text of INPUT as the constant
# NAME (a raw string literal). Run with cmake -DINPUT=... -DOUTPUT=... -DNAME=... -P.
file(READ "${INPUT}" text)
string(FIND "${text}" ")embedded\"" clash)
if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${INPUT} holds the text )embedded\" that ends the embedded literal")
endif()
file(WRITE "${OUTPUT}.tmp" "// Generated from ${INPUT} at build time: edit that file instead.\n"
    "extern const char *const ${NAME};\n"
    "const char *const ${NAME} = R\"embedded(${text})embedded\";\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
