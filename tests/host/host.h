/*
 * The Windows test host: a 32-bit console program that uses avimemo.dll the
 * way a foreign application does, through the exported names and ordinals
 * and the standard calling convention, and checks what the DLL writes into
 * the host's own buffers.
 *
 * Nothing of the library is compiled in.  The function pointer types below
 * are the host's own declarations of the exported interface; they are kept
 * apart from avimemo.h on purpose, so that a change of the header that breaks
 * the binary interface shows up here as a failure instead of being followed
 * silently.
 */
#ifndef AVIMEMO_HOST_H
#define AVIMEMO_HOST_H

#include <stddef.h>
#include <stdint.h>
#include <wchar.h>

#define HOST_CALL __stdcall

/* An export that takes a path, and its wide twin (ordinals 8 to 13): the
   same arguments after the path, which the twin takes as UTF-16. */
#define HOST_PATH_EXPORT(name, ...)                                          \
    typedef int32_t (HOST_CALL *name##_fn)(const char *path, __VA_ARGS__);   \
    typedef int32_t (HOST_CALL *name##W_fn)(const wchar_t *path, __VA_ARGS__)

HOST_PATH_EXPORT(GetAVIMemoFile, int16_t *charCode, char *text);
HOST_PATH_EXPORT(GetAVIMemoFileInfo, void *info);
HOST_PATH_EXPORT(GetAVIZMetaRootFile, uint16_t *itemCount, int16_t *charCode,
                 uint16_t *text1Length, char *text1, uint16_t *text2Length, char *text2,
                 void *itemEntries);
HOST_PATH_EXPORT(GetAVIZMetaRootFileBC, const uint16_t *firstItem, uint16_t *fieldCount,
                 char *buffer, uint32_t *length, uint32_t *offsets);
HOST_PATH_EXPORT(GetAVIZMetaRootFileEx, uint16_t *itemCount, int16_t *charCode,
                 uint16_t *text1Length, char *text1, uint16_t *text2Length, char *text2,
                 void *itemEntries, uint32_t entryCapacity);
HOST_PATH_EXPORT(GetAVIZMetaRootFileBCEx, const uint16_t *firstItem, uint16_t *fieldCount,
                 char *buffer, uint32_t *length, uint32_t *offsets, uint32_t offsetCapacity);
typedef int32_t (HOST_CALL *GetAVIZMetaStringInfo_fn)(const char *block,
                                                      const uint16_t *blockLength,
                                                      const uint16_t *stringIndex, char *dest,
                                                      uint16_t *stringLength);

/* The entry points of the loaded DLL, by export. */
typedef struct Exports {
    GetAVIMemoFile_fn GetAVIMemoFile;
    GetAVIMemoFileInfo_fn GetAVIMemoFileInfo;
    GetAVIZMetaRootFile_fn GetAVIZMetaRootFile;
    GetAVIZMetaRootFileBC_fn GetAVIZMetaRootFileBC;
    GetAVIZMetaStringInfo_fn GetAVIZMetaStringInfo;
    GetAVIZMetaRootFileEx_fn GetAVIZMetaRootFileEx;
    GetAVIZMetaRootFileBCEx_fn GetAVIZMetaRootFileBCEx;
    GetAVIMemoFileW_fn GetAVIMemoFileW;
    GetAVIMemoFileInfoW_fn GetAVIMemoFileInfoW;
    GetAVIZMetaRootFileW_fn GetAVIZMetaRootFileW;
    GetAVIZMetaRootFileBCW_fn GetAVIZMetaRootFileBCW;
    GetAVIZMetaRootFileExW_fn GetAVIZMetaRootFileExW;
    GetAVIZMetaRootFileBCExW_fn GetAVIZMetaRootFileBCExW;
} Exports;

/* One export of the DLL: its ordinal, its name, its slot in Exports, the
   number of 32-bit arguments it takes (which the callee removes on 32-bit
   x86), and for a wide twin the ordinal of the narrow function it mirrors
   (0 for the others). */
typedef struct ExportInfo {
    unsigned ordinal;
    const char *name;
    size_t slot;
    unsigned argCount;
    unsigned narrowTwin;
} ExportInfo;

extern const ExportInfo kExports[];
extern const size_t kExportCount;

/* ---- Results ---------------------------------------------------------- */

/* One named check: passed unless host_fail was called while it ran. */
void host_begin(const char *what, ...);
void host_fail(const char *fmt, ...);
/* Returns nonzero when the check started by the last host_begin passed. */
int host_end(void);
void host_summary(int *passed, int *failed);

/* Compares n bytes; on a mismatch reports the first differing offsets. */
int host_expect_bytes(const char *what, const void *actual, const void *expected, size_t n);

/* ---- Calling convention ----------------------------------------------- */

/* Calls fn with argCount 32-bit arguments the way a standard-convention
   caller does and returns how many bytes the stack pointer is off once fn
   has returned: 0 when fn removed exactly its arguments.  *result receives
   fn's return value. */
int32_t host_stack_imbalance(void *fn, const uint32_t *args, unsigned argCount,
                             int32_t *result);

/* ---- Expectations file -------------------------------------------------- */

/* A line of the expectations file, split at blanks: fields[0] names the check. */
typedef struct ExpectLine {
    const char *dir;      /* directory of the expectations file, with '/' */
    const char *source;   /* file:line, for messages */
    char **fields;
    int fieldCount;
} ExpectLine;

/* Builds dir/name into out (size cap); returns 0 when it does not fit. */
int host_path(char *out, size_t cap, const char *dir, const char *name);

/* Decodes a field of hex digit pairs into out (at most cap bytes); returns the
   byte count, or -1 when the field is not hex or too long. */
long host_unhex(const char *field, unsigned char *out, size_t cap);

/* A check of one export, run for every expectations line whose first field is
   the check's keyword, and optionally once more after all files have run
   (for checks over all of an export's cases, e.g. from several threads). */
typedef void (*LineCheck)(const Exports *dll, const ExpectLine *line);
typedef void (*FinalCheck)(const Exports *dll);

typedef struct LineCheckInfo {
    const char *keyword;
    unsigned ordinal;
    LineCheck check;
    FinalCheck finish; /* may be NULL */
} LineCheckInfo;

/* Runs every line of the expectations file at path.  Returns the number of
   lines run, or -1 when the file cannot be read or holds a line that no check
   knows (which counts as a failure of the run). */
long host_run_expectations(const Exports *dll, const char *path);

/* Calls each export once on a file that does not exist and checks that it
   returns with the caller's stack as it was before the arguments were pushed.
   Returns the number of exports that do not.  (32-bit x86 only: x64 has one
   calling convention, and there this checks nothing and returns 0.) */
int host_check_calling_convention(const Exports *dll, const char *missingPath);

/* host_wide.c: a route whose narrow entries call the wide twins of dll, the
   path turned into UTF-16 from the ANSI code page, so that every check of a
   narrow export also runs through its W twin.  The W entries stay dll's. */
void host_wide_route(const Exports *dll, Exports *out);

/* One way of reaching the exports: the pointers GetProcAddress gives for the
   names, those it gives for the ordinals, or the imports the loader bound.
   Every check runs once through each route of a run. */
typedef struct Route {
    const char *label;
    Exports exports;
} Route;

/* The position of the route whose checks are running: 0 for the first. */
size_t host_route_index(void);

/* Runs, for each route in turn, the calling-convention checks and every
   expectations file named in argv (a .txt file, or a directory holding
   expect.txt), then the final checks through the first route; prints the
   summary line and returns the process exit code: 0 only when every check
   passed. */
int host_run(const Route *routes, size_t routeCount, int argc, char **argv);

/* ---- Helpers of the checks ------------------------------------------------ */

/* A fill that is nonzero everywhere and differs from byte to byte, so that an
   added NUL, a shifted copy or a write past a cap changes something. */
void host_fill(void *p, size_t n, unsigned seed);

/* Parses a decimal field into *out; returns 0 (after reporting) when it is
   no number in [min, max]. */
int host_number(const char *field, const char *what, long min, long max, long *out);

/* Parses an optional decimal field: "-" leaves *present 0. */
int host_optional_number(const char *field, const char *what, long min, long max,
                         int *present, long *out);

/* Parses a field of hex digit pairs, "-" for none, into a freshly allocated
   buffer; returns 0 (after reporting) when it is malformed. *bytes is NULL
   and *count 0 for "-". */
int host_hex_field(const char *field, const char *what, unsigned char **bytes, size_t *count);

/* host_ucmt.c */
void check_ucmt_line(const Exports *dll, const ExpectLine *line);
void check_ucmt_threads(const Exports *dll);

/* host_info.c */
void check_info_line(const Exports *dll, const ExpectLine *line);

/* host_memo.c */
void check_root_line(const Exports *dll, const ExpectLine *line);
void check_root_ex_line(const Exports *dll, const ExpectLine *line);
void check_bc_line(const Exports *dll, const ExpectLine *line);
void check_bc_ex_line(const Exports *dll, const ExpectLine *line);
void check_string_line(const Exports *dll, const ExpectLine *line);

#endif
