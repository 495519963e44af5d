/* The conversions poppler's C++ interface asks of iconv, and only those:
 * UTF-8 to and from UTF-16 (little or big endian). MinGW has no iconv of
 * its own; this one is built with poppler for the Windows programs. */
#ifndef ZEL7_ICONV_H
#define ZEL7_ICONV_H

#include <stddef.h>

#ifdef ZEL7_ICONV_PROVA
/* Built for the tests beside the system's own iconv: other names. */
#define iconv_open zel7_iconv_open
#define iconv zel7_iconv
#define iconv_close zel7_iconv_close
#define iconv_t zel7_iconv_t
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef void *iconv_t;

/* (iconv_t)-1 with errno EINVAL for any other pair of encodings. */
iconv_t iconv_open(const char *tocode, const char *fromcode);
/* As POSIX says: converts while both input and room last; -1 with errno
 * E2BIG (no room), EILSEQ (invalid input) or EINVAL (input ends inside a
 * character), the pointers left at the first character not converted. */
size_t iconv(iconv_t cd, char **inbuf, size_t *inbytesleft, char **outbuf, size_t *outbytesleft);
int iconv_close(iconv_t cd);

#ifdef __cplusplus
}
#endif

#endif
