// The C runtime's stream files with the platform's text mode, under names of their own (the C
// library's fopen and FILE cannot be replaced). Each crt_ function does what the C runtime function
// of the same name without the prefix does on the platform, on a CRT_FILE; on the platform itself
// these names map one to one onto fopen, fgets and the rest.
//
// Paths are Windows paths (fileapi.h). The mode is "r", "w" or "a", optionally followed by "+" and by
// "t" (text, the default) or "b" (binary):
//   "r"  read an existing file;             "r+" read and write it in place;
//   "w"  write a new content of the file;   "w+" the same, reading back allowed;
//   "a"  append to the file, creating it;   "a+" read, and append.
// "w" and "w+" replace the file atomically: the content goes into a temporary file beside it and
// crt_fclose renames that over the file; when a write failed, or the flush or the rename fails,
// crt_fclose returns EOF, the old file stays as it was and the temporary is removed.
//
// Text mode: reading turns CR LF into LF (a lone CR stays) and ends at the byte 0x1A as at the end of
// the file; writing turns LF into CR LF. Binary mode passes bytes untouched. crt_ftell and crt_fseek
// count bytes of the file, as the platform does.
//
// Failures set errno and GetLastError(); crt_fopen gives NULL.
#pragma once

#include <windef.h>

#include <cstdarg>
#include <cstddef>
#include <cstdio> // EOF, SEEK_SET, SEEK_CUR, SEEK_END

typedef struct CRT_FILE CRT_FILE;

extern "C" {
CRT_FILE* crt_fopen(const char* fileName, const char* mode);
// Closes the stream; 0, or EOF when writing or the final replacement failed.
int crt_fclose(CRT_FILE* stream);
// Reads up to count - 1 bytes, up to and with the first LF; NULL at the end with nothing read.
char* crt_fgets(char* buffer, int count, CRT_FILE* stream);
int crt_fgetc(CRT_FILE* stream);
int crt_fputs(const char* text, CRT_FILE* stream);
int crt_fputc(int c, CRT_FILE* stream);
int crt_fprintf(CRT_FILE* stream, const char* format, ...) __attribute__((format(printf, 2, 3)));
int crt_vfprintf(CRT_FILE* stream, const char* format, va_list arguments);
size_t crt_fread(void* buffer, size_t size, size_t count, CRT_FILE* stream);
size_t crt_fwrite(const void* buffer, size_t size, size_t count, CRT_FILE* stream);
int crt_fseek(CRT_FILE* stream, long offset, int origin);
long crt_ftell(CRT_FILE* stream);
void crt_rewind(CRT_FILE* stream);
int crt_feof(CRT_FILE* stream);
int crt_ferror(CRT_FILE* stream);
void crt_clearerr(CRT_FILE* stream);
int crt_fflush(CRT_FILE* stream);
}
