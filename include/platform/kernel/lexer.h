/*
 * lexer.h - the kernel layer's lexer: tokens of small configuration files
 * (node shapes, menus) read from a kernel input.
 *
 * A lexer is opened on an input with a list of recognisers, tried in order at
 * every read position: the first that recognises something there either skips
 * it (white space, comments) or makes the next token. Every token knows its
 * line and column (both from 1) and its text. A position no recogniser takes
 * gives an error token, and so do unclosed strings and numbers out of range;
 * CLex_Error says what was wrong.
 */
#ifndef QUERY_PLATFORM_KERNEL_LEXER_H
#define QUERY_PLATFORM_KERNEL_LEXER_H

#include "query/api.h"
#include "platform/kernel.h"

QUERY_BEGIN_DECLS

typedef struct CLex CLex;

/* Token kinds. */
enum {
    CLEX_END = 0, /* the end of the input */
    CLEX_IDENTIFIER = 1,
    CLEX_STRING = 2,    /* text without its quotes, escapes resolved */
    CLEX_INTEGER = 3,   /* value in CLex_Integer */
    CLEX_FLOAT = 4,     /* value in CLex_Float */
    CLEX_SEPARATOR = 5, /* one separator character that is not white space */
    CLEX_CHAR = 6,      /* any other single byte */
    CLEX_ERROR = 7      /* see CLex_Error */
};

/* A recogniser looks at the read position: 0 not recognised, 1 a token was
 * made, 2 something was skipped. */
typedef int (*CLex_Recogniser)(CLex *lex);

/* White space: blank, tab, line feed, carriage return, form feed, vertical tab. */
int CLex_GetSpaces(CLex *lex);
/* A comment from "--" to the end of the line. */
int CLex_GetAdaComment(CLex *lex);
/* A separator character (see CLex_SetSeparators): white space ones are
 * skipped, the others become CLEX_SEPARATOR tokens. */
int CLex_CheckSeparator(CLex *lex);
/* Letters, digits and underscores, not starting with a digit. */
int CLex_GetIdentifier(CLex *lex);
/* A double-quoted string; \" \\ \n \t are escapes; it must close on its line. */
int CLex_GetString(CLex *lex);
/* An optional '-' and decimal digits, not followed by '.' or an exponent;
 * beyond the range of a 32-bit int it is an error token. */
int CLex_GetInteger(CLex *lex);
/* An optional '-', digits with a '.' and/or an exponent. */
int CLex_GetFloat(CLex *lex);
/* Any one byte. */
int CLex_GetChar(CLex *lex);

/* The default separators: blank, the control characters 7, 8, 11, 12, tab,
 * line feed, carriage return, and ( ) { } , = */
extern const char clex_DefaultSeparators[];

/* Opens a lexer on `input` (borrowed: it must outlive the lexer) with the
 * NULL-terminated list `recognisers` (copied). NULL when input or list is
 * NULL. */
CLex *CLex_Open(CIO_Input *input, const CLex_Recogniser *recognisers);
void CLex_Close(CLex *lex);
/* Replaces the separator characters (copied; NUL ends the set). */
void CLex_SetSeparators(CLex *lex, const char *separators);

/* Reads the next token and returns its kind. After CLEX_END or CLEX_ERROR
 * every further call returns the same. */
int CLex_Next(CLex *lex);
int CLex_Kind(const CLex *lex);
/* The token's text (borrowed until the next call; "" at the end). */
const char *CLex_Text(const CLex *lex);
int CLex_Integer(const CLex *lex);
double CLex_Float(const CLex *lex);
/* 1 when the token is the identifier `word` (compared exactly). */
int CLex_IsWord(const CLex *lex, const char *word);
/* 1 when the token is the separator or single character `c`. */
int CLex_IsChar(const CLex *lex, char c);
/* Where the current token starts (line and column from 1). */
int CLex_Line(const CLex *lex);
int CLex_Column(const CLex *lex);
/* The input's name. */
const char *CLex_Name(const CLex *lex);
/* What an error token means ("" for other tokens). */
const char *CLex_Error(const CLex *lex);

/* ---- For recognisers -------------------------------------------------------- */

/* The byte at offset `ahead` from the read position, or -1 past the end. */
int CLex_Peek(const CLex *lex, int ahead);
/* Moves the read position `count` bytes on, keeping line and column. */
void CLex_Advance(CLex *lex, int count);
/* Makes a token of `kind` from the `length` bytes at the read position and
 * moves past them. */
void CLex_MakeToken(CLex *lex, int kind, int length);

QUERY_END_DECLS

#endif
