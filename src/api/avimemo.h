/*
 * avimemo.h -- reading camera metadata out of AVI movie files.
 *
 * The library reads, from one AVI movie per call, the pieces that a camera
 * stores beside the picture: a user comment, the shooting date and time, the
 * artist, the GPS position, and the camera's memo data (a root record with two
 * texts and a table of per-item values, and barcode items that form chains).
 *
 * Every function that takes a path opens that file read-only, walks its RIFF
 * structure once from front to back (the barcode function opens it once per
 * item of the chain; the walks after the first go straight to the memo
 * chunk), copies what was asked for into the caller's memory and closes the
 * file before it returns.  No function allocates memory for the caller,
 * keeps a file open between calls, writes a file or keeps anything between
 * calls.
 *
 * Conventions that hold for every function below
 *  - Paths are NUL-terminated strings.  A function whose name ends in W
 *    takes the path as UTF-16 (wchar_t on Windows, where it is opened with
 *    CreateFileW and may be longer than MAX_PATH; uint16_t elsewhere, where
 *    it is converted to UTF-8 and a path with a lone surrogate opens
 *    nothing); every other function takes a narrow string, passed to the
 *    platform as it is (on Windows: in the process's ANSI code page, which
 *    cannot name every file; hosts that can should use the W functions).
 *    Each W function is its twin without the W in every other respect.
 *  - The movie is opened for reading only, letting other programs read,
 *    write, rename and delete it meanwhile (on Windows FILE_SHARE_READ,
 *    _WRITE and _DELETE), so a movie that another program is still writing
 *    can be read.  A path that names no regular file (a directory, a pipe,
 *    a socket, a device) opens nothing, at once, on Windows and on POSIX.
 *  - Texts are copied as bytes in the character code that the file names, up
 *    to a fixed cap, and NO terminating NUL is added: a caller that wants a C
 *    string zero-fills its buffer first and reads at most the cap.
 *  - Every count, number and length goes through a pointer to a variable of
 *    the caller's; every pointer argument must be valid.
 *  - On Windows the functions use the standard calling convention (the callee
 *    removes the arguments; on x64 the one convention there is), are exported
 *    by undecorated name and by ordinal (see the table at the end), take
 *    only pointers and 32-bit integers and return a 32-bit integer.
 *  - Threads: the library keeps no mutable state outside a call (the GPS
 *    position belongs to the walk of one GetAVIMemoFileInfo call and starts
 *    at zeros), so hosts may call it from several threads at once, each call
 *    on its own buffers.
 *
 * Departures D1 to D9 from the plain reading of the format, each mending a
 * lost, wrong or unsafe result (a movie that the plain reading reads right
 * reads the same):
 *  D1 The GPS position of GetAVIMemoFileInfo is cleared for each call: it is
 *     the one that call's walk read, never another file's.
 *  D2 A barcode chain stops at an item already read in the same call.
 *  D3 No function writes past a documented host array: the entry and offset
 *     arrays have documented sizes, and the Ex exports take the capacity.
 *  D4 No size that a file declares is allocated beyond what the file holds.
 *  D5 The "hdrl" and "INFO" readers never read past the end of their list.
 *  D6 Pad bytes: at the top level and inside "hdrl" and "INFO", a 0x00 byte
 *     after a chunk of odd size is the RIFF pad byte and is passed over; any
 *     other byte starts the next tag, so a writer that does not pad reads
 *     as before.  Fewer than four bytes left of the list or the RIFF body
 *     after such a chunk hold no tag: they are passed over unread, so a file
 *     cut among them reads as it does without pad bytes.  The camera's
 *     sub-chunks inside "JUNK" keep their reading.
 *  D7 Inside "hdrl" and "INFO", a sub-chunk of a tag the reader does not
 *     know is passed over by its size ("avih" keeps its fixed 60 bytes), not
 *     four bytes at a time.
 *  D8 A top-level chunk of any tag other than "LIST" and "JUNK" (an XMP
 *     packet after "idx1", for one) is passed over by its size, as "idx1"
 *     is; only a missing "RIFF"/"AVI " header makes a file no AVI movie.
 *  D9 GetAVIZMetaRootFileBC ends a chain before an item whose declared
 *     fields would take fieldCount past 65,535, as it ends at a full buffer.
 * Memory and reading follow what a call returns, not what the movie
 * declares: of the user comment, date, artist and maker note only the
 * first 256 bytes (after the comment's 8-byte prefix), of each memo text the
 * first 2048 and of the item table the entries written are read; of the GPS
 * sub-chunk what its directory reaches; the rest is passed over.  The
 * scratch memory a call holds is a few KiB, and at most the GPS directory
 * (12 bytes an entry) or one memo item's data block or item table (under
 * 64 KiB each), whatever sizes the file declares.  A private sub-chunk
 * declaring 0xFFFFFFFF bytes is refused (AVIMEMO_ST_ALLOC_FAILED).
 *
 * Binary layouts of ShootingInfo and MemoItemEntry are part of the interface
 * and are checked at compile time below.
 *
 * The header compiles as C89 and later and as C++98 and later.  avimemo.dll
 * exists for 32-bit (x86) and 64-bit (x64) Windows with the same names,
 * ordinals and header; the binary layouts are the same in both.
 */
#ifndef AVIMEMO_H
#define AVIMEMO_H

#include <stdint.h>
#include <stddef.h>

/* The version of the library this header belongs to.  The major number
   changes only when something that worked stops working. */
#define AVIMEMO_VERSION_MAJOR 1
#define AVIMEMO_VERSION_MINOR 1
#define AVIMEMO_VERSION_PATCH 0
#define AVIMEMO_VERSION_STRING "1.1.0"

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32)
#  define AVIMEMO_CALL __stdcall
#  if defined(AVIMEMO_BUILDING)
#    define AVIMEMO_API
#  else
#    define AVIMEMO_API __declspec(dllimport)
#  endif
#else
#  define AVIMEMO_CALL
#  if defined(AVIMEMO_BUILDING)
#    define AVIMEMO_API __attribute__((visibility("default")))
#  else
#    define AVIMEMO_API
#  endif
#endif

/* One UTF-16 code unit of a path given to a W function. */
#if defined(_WIN32)
typedef wchar_t AvimemoWideChar;
#else
typedef uint16_t AvimemoWideChar;
#endif

/* ---- Status codes (results of GetAVIMemoFileInfo) ------------------------ */
#define AVIMEMO_ST_OK            0  /* success */
#define AVIMEMO_ST_OPEN_FAILED   1  /* the file cannot be opened for reading,
                                       or is not a regular file (a FIFO, a
                                       socket, a device, a directory: refused
                                       at once, never waited on) */
#define AVIMEMO_ST_READ_FAILED   2  /* the file ends inside a chunk, a read or
                                       seek failed, or a chunk declares more
                                       bytes than the file holds */
#define AVIMEMO_ST_ALLOC_FAILED 16  /* a scratch buffer cannot be had, a
                                       private sub-chunk declares 0xFFFFFFFF
                                       bytes, or a memo root segment is
                                       refused (its header is all zero, or a
                                       field it passes over is larger than the
                                       rest of the file) */
#define AVIMEMO_ST_BAD_SIZE     21  /* a length inside a memo item is larger
                                       than what is left of the item */
#define AVIMEMO_ST_NOT_AVI      37  /* no RIFF header of form type "AVI "
                                       (top-level chunks of other tags are
                                       passed over: D8) */

/* ---- Character codes of texts -------------------------------------------- */
#define AVIMEMO_CC_OTHER    0  /* no prefix that the library knows */
#define AVIMEMO_CC_ASCII    1  /* "ASCII\0\0\0" */
#define AVIMEMO_CC_JIS      2  /* "JIS\0\0\0\0\0" (ISO-2022-JP) */
#define AVIMEMO_CC_UNICODE  3  /* "UNICODE\0" (UCS-2, bytes as stored) */
#define AVIMEMO_CC_SJIS     4  /* "S-JIS\0\0\0" (Shift_JIS) */
#define AVIMEMO_CC_8859_1   5  /* "8859-1\0\0" (ISO 8859-1) */

/* ---- Sizes the caller provides ------------------------------------------- */
#define AVIMEMO_COMMENT_CAP      256   /* GetAVIMemoFile text buffer */
#define AVIMEMO_MEMO_TEXT_CAP   2048   /* each memo text buffer */
#define AVIMEMO_ARTIST_CAP        14   /* ShootingInfo.artist */
/* GetAVIZMetaRootFile writes at most this many MemoItemEntry values: the
   largest item count a file can declare. */
#define AVIMEMO_MAX_ITEM_ENTRIES 65535u
/* GetAVIZMetaRootFileBC writes no offset at an index of this or above. */
#define AVIMEMO_MAX_FIELD_OFFSETS 65535u

/* The result of GetAVIZMetaStringInfo when the block holds no such string. */
#define AVIMEMO_NO_STRING 65535

/* One entry of the memo item table. */
typedef struct MemoItemEntry {
    int16_t primary;    /* -128 to 127; 0 when the item's table entry is
                           marked off or missing */
    int16_t secondary;  /* -128 to 127, or 255; 0 as for primary */
} MemoItemEntry;

/* The 80-byte shooting information record (little-endian on every platform
   the library is built for).  Bytes 9-11, 38-39 and 78-79 are never written:
   they keep whatever the caller left there. */
typedef struct ShootingInfo {
    uint16_t year;            /*  0 */
    uint8_t  month;           /*  2 */
    uint8_t  day;             /*  3 */
    uint8_t  hour;            /*  4 */
    uint8_t  minute;          /*  5 */
    uint8_t  second;          /*  6 */
    char     latitudeRef[2];  /*  7: reference letter ('N'/'S') and a NUL */
    /* 9..11: not written */
    uint32_t latitude[6];     /* 12: degrees num, den, minutes num, den,
                                     seconds num, den */
    char     longitudeRef[2]; /* 36: reference letter ('E'/'W') and a NUL */
    /* 38..39: not written */
    uint32_t longitude[6];    /* 40: as latitude */
    char     artist[14];      /* 64: artist text, rest zero; no NUL when the
                                     text has 14 bytes or more */
    /* 78..79: not written */
} ShootingInfo;

/* Checked by the language where it can (C11, C++11); before that by an
   array type whose size is negative when the condition fails. */
#if defined(__cplusplus) && (__cplusplus >= 201103L || (defined(_MSC_VER) && _MSC_VER >= 1600))
#  define AVIMEMO_STATIC_ASSERT(c, m) static_assert(c, m)
#elif !defined(__cplusplus) && defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#  define AVIMEMO_STATIC_ASSERT(c, m) _Static_assert(c, m)
#else
#  define AVIMEMO_STATIC_ASSERT_NAME2(line) avimemo_layout_check_##line
#  define AVIMEMO_STATIC_ASSERT_NAME(line) AVIMEMO_STATIC_ASSERT_NAME2(line)
#  define AVIMEMO_STATIC_ASSERT(c, m) \
     typedef char AVIMEMO_STATIC_ASSERT_NAME(__LINE__)[(c) ? 1 : -1]
#endif
AVIMEMO_STATIC_ASSERT(sizeof(MemoItemEntry) == 4, "MemoItemEntry is 4 bytes");
AVIMEMO_STATIC_ASSERT(offsetof(MemoItemEntry, secondary) == 2, "secondary at 2");
AVIMEMO_STATIC_ASSERT(sizeof(ShootingInfo) == 80, "ShootingInfo is 80 bytes");
AVIMEMO_STATIC_ASSERT(offsetof(ShootingInfo, year) == 0, "year at 0");
AVIMEMO_STATIC_ASSERT(offsetof(ShootingInfo, month) == 2, "month at 2");
AVIMEMO_STATIC_ASSERT(offsetof(ShootingInfo, day) == 3, "day at 3");
AVIMEMO_STATIC_ASSERT(offsetof(ShootingInfo, hour) == 4, "hour at 4");
AVIMEMO_STATIC_ASSERT(offsetof(ShootingInfo, minute) == 5, "minute at 5");
AVIMEMO_STATIC_ASSERT(offsetof(ShootingInfo, second) == 6, "second at 6");
AVIMEMO_STATIC_ASSERT(offsetof(ShootingInfo, latitudeRef) == 7, "latitudeRef at 7");
AVIMEMO_STATIC_ASSERT(offsetof(ShootingInfo, latitude) == 12, "latitude at 12");
AVIMEMO_STATIC_ASSERT(offsetof(ShootingInfo, longitudeRef) == 36, "longitudeRef at 36");
AVIMEMO_STATIC_ASSERT(offsetof(ShootingInfo, longitude) == 40, "longitude at 40");
AVIMEMO_STATIC_ASSERT(offsetof(ShootingInfo, artist) == 64, "artist at 64");

/*
 * GetAVIMemoFile -- the user comment.                              ordinal 1
 *
 * Reads the first "ucmt" sub-chunk of the camera's private area.
 *   path      the movie.
 *   charCode  written: the AVIMEMO_CC_* code named by the comment's 8-byte
 *             prefix (AVIMEMO_CC_OTHER when the prefix is shorter than 8
 *             bytes or unknown).
 *   text      written: the comment text, at most AVIMEMO_COMMENT_CAP (256)
 *             bytes, no NUL added; the caller provides 256 bytes.  A longer
 *             comment is cut to its first 256 bytes.
 * Result: always 0.  When the file cannot be opened, is no AVI movie, is cut
 * short or has no user comment, neither charCode nor text is written: set
 * both to known values beforehand to tell these cases apart.
 */
AVIMEMO_API int32_t AVIMEMO_CALL GetAVIMemoFile(const char *path,
                                                int16_t *charCode,
                                                char *text);

/*
 * GetAVIMemoFileInfo -- date, time, artist and GPS position.       ordinal 2
 *
 * Reads the "IDIT" chunk of the "hdrl" list, the "IART" chunk of the "INFO"
 * list and, on the way to the maker note, a GPS sub-chunk of the private area.
 *   path  the movie.
 *   info  written on success: the 80-byte record above.
 *         year..second: decoded from the fixed positions of the camera's
 *           "YYYY:MM:DD HH:MM:SS" text (any separators), with no test of
 *           digits or ranges; a movie without a date, or a shorter text,
 *           gives 12208 for the year and 240 for each missing field.
 *         latitudeRef..longitude: the position that THIS call's walk read,
 *           all zero when it read none (no GPS sub-chunk, or one stored
 *           behind the maker note).
 *         artist: the first 14 bytes of the artist, the rest zero.
 * Result: AVIMEMO_ST_OK, or the failure status (AVIMEMO_ST_OPEN_FAILED,
 * _READ_FAILED, _ALLOC_FAILED, _NOT_AVI), in which case no byte of info is
 * written.
 */
AVIMEMO_API int32_t AVIMEMO_CALL GetAVIMemoFileInfo(const char *path,
                                                    ShootingInfo *info);

/*
 * GetAVIZMetaRootFile -- the memo root record.                     ordinal 3
 *
 * Reads the root segment of the "cmem" memo sub-chunk.  Each variable is
 * written only when the file holds it; what was written before a failure
 * stays written, the rest keeps the caller's values.
 *   itemCount    written: the item count C that the file declares.
 *   charCode     written: the AVIMEMO_CC_* code of the two texts.
 *   text1Length  written: the first text's length, at most 2048 once the
 *                text has been stored.
 *   text1        written: the first text, text1Length bytes, no NUL added;
 *                the caller provides AVIMEMO_MEMO_TEXT_CAP (2048) bytes.
 *   text2Length, text2: as text1Length and text1, for the second text.
 *   itemEntries  written: one entry per declared item, entry 0 first, at most
 *                AVIMEMO_MAX_ITEM_ENTRIES.  The caller provides *itemCount
 *                entries; a caller that cannot know the count beforehand
 *                provides AVIMEMO_MAX_ITEM_ENTRIES (262,140 bytes) or calls
 *                GetAVIZMetaRootFileEx.
 * Result: always 0.
 */
AVIMEMO_API int32_t AVIMEMO_CALL GetAVIZMetaRootFile(const char *path,
                                                     uint16_t *itemCount,
                                                     int16_t *charCode,
                                                     uint16_t *text1Length,
                                                     char *text1,
                                                     uint16_t *text2Length,
                                                     char *text2,
                                                     MemoItemEntry *itemEntries);

/*
 * GetAVIZMetaRootFileBC -- a chain of barcode items as a string block.
 *                                                                  ordinal 4
 *   firstItem   read: the number of the chain's first item segment (1 is the
 *               first after the root segment); 0 reads nothing.
 *   fieldCount  written: the sum of the field counts the items read declare.
 *   buffer      written: the fields as byte strings, each followed by one NUL
 *               while there is room (the block GetAVIZMetaStringInfo reads).
 *   length      read: the capacity of buffer in bytes (at least 1; 0 reads
 *               nothing and writes only fieldCount and length, both 0).
 *               written: the bytes of the block.  When an item of the chain
 *               is missing or is no barcode record, length is the capacity
 *               and buffer is untouched from the total before that item on
 *               (for the first item: buffer is untouched), so that
 *               length == capacity also tells a chain cut short this way.
 *   offsets     written: for each field started, its first byte's offset from
 *               the start of its own item's stretch of the block; an item's
 *               offsets follow those of the fields the earlier items declared.
 *               The caller provides one entry for every field the chain
 *               declares; at most AVIMEMO_MAX_FIELD_OFFSETS (65535) entries
 *               are ever written, so a caller that cannot know the count
 *               provides that many (262,140 bytes) or calls
 *               GetAVIZMetaRootFileBCEx.
 * The chain ends at a next-item number of 0, at an item already read in this
 * call, when the buffer is full, when a walk fails, or before an item whose
 * declared fields would take fieldCount past 65,535: fieldCount, length and
 * buffer then stay as the item before left them.
 * Result: always 0.
 */
AVIMEMO_API int32_t AVIMEMO_CALL GetAVIZMetaRootFileBC(const char *path,
                                                       const uint16_t *firstItem,
                                                       uint16_t *fieldCount,
                                                       char *buffer,
                                                       uint32_t *length,
                                                       uint32_t *offsets);

/*
 * GetAVIZMetaStringInfo -- one string out of a block.              ordinal 5
 *
 * Touches no file.
 *   block         read: the block, blockLength bytes.
 *   blockLength   read: the block's length in bytes.
 *   stringIndex   read: the wanted string, counted from 1 (0 counts as 1).
 *   dest          written: the string without its NUL; the caller provides
 *                 room for the longest string of the block.
 *   stringLength  written: the string's length in bytes.  A last string with
 *                 no NUL inside the block ends at the block's end.
 * Result: 0 when the string was delivered; AVIMEMO_NO_STRING (65535) when
 * the block holds no string of that number, and then nothing is written.
 */
AVIMEMO_API int32_t AVIMEMO_CALL GetAVIZMetaStringInfo(const char *block,
                                                       const uint16_t *blockLength,
                                                       const uint16_t *stringIndex,
                                                       char *dest,
                                                       uint16_t *stringLength);

/*
 * GetAVIZMetaRootFileEx -- GetAVIZMetaRootFile with the size of the caller's
 * entry array.                                                     ordinal 6
 *   entryCapacity  the number of MemoItemEntry values itemEntries holds; at
 *                  most that many are written, whatever the file declares.
 * Everything else as GetAVIZMetaRootFile.  Result: always 0.
 */
AVIMEMO_API int32_t AVIMEMO_CALL GetAVIZMetaRootFileEx(const char *path,
                                                       uint16_t *itemCount,
                                                       int16_t *charCode,
                                                       uint16_t *text1Length,
                                                       char *text1,
                                                       uint16_t *text2Length,
                                                       char *text2,
                                                       MemoItemEntry *itemEntries,
                                                       uint32_t entryCapacity);

/*
 * GetAVIZMetaRootFileBCEx -- GetAVIZMetaRootFileBC with the size of the
 * caller's offsets array.                                          ordinal 7
 *   offsetCapacity  the number of uint32_t values offsets holds; at most that
 *                   many are written.  Fields beyond it are still laid into
 *                   buffer and counted; only their offsets are not stored.
 * Everything else as GetAVIZMetaRootFileBC.  Result: always 0.
 */
AVIMEMO_API int32_t AVIMEMO_CALL GetAVIZMetaRootFileBCEx(const char *path,
                                                         const uint16_t *firstItem,
                                                         uint16_t *fieldCount,
                                                         char *buffer,
                                                         uint32_t *length,
                                                         uint32_t *offsets,
                                                         uint32_t offsetCapacity);

/*
 * The wide twins.                                          ordinals 8 to 13
 *
 * Each is the function of the same name without the W, with the path as a
 * NUL-terminated UTF-16 string (see the conventions at the top): the same
 * arguments, the same writes, the same result.
 */
AVIMEMO_API int32_t AVIMEMO_CALL
GetAVIMemoFileW(const AvimemoWideChar *path, int16_t *charCode, char *text);

AVIMEMO_API int32_t AVIMEMO_CALL
GetAVIMemoFileInfoW(const AvimemoWideChar *path, ShootingInfo *info);

AVIMEMO_API int32_t AVIMEMO_CALL
GetAVIZMetaRootFileW(const AvimemoWideChar *path, uint16_t *itemCount, int16_t *charCode,
                     uint16_t *text1Length, char *text1, uint16_t *text2Length, char *text2,
                     MemoItemEntry *itemEntries);

AVIMEMO_API int32_t AVIMEMO_CALL
GetAVIZMetaRootFileBCW(const AvimemoWideChar *path, const uint16_t *firstItem,
                       uint16_t *fieldCount, char *buffer, uint32_t *length, uint32_t *offsets);

AVIMEMO_API int32_t AVIMEMO_CALL
GetAVIZMetaRootFileExW(const AvimemoWideChar *path, uint16_t *itemCount, int16_t *charCode,
                       uint16_t *text1Length, char *text1, uint16_t *text2Length, char *text2,
                       MemoItemEntry *itemEntries, uint32_t entryCapacity);

AVIMEMO_API int32_t AVIMEMO_CALL
GetAVIZMetaRootFileBCExW(const AvimemoWideChar *path, const uint16_t *firstItem,
                         uint16_t *fieldCount, char *buffer, uint32_t *length,
                         uint32_t *offsets, uint32_t offsetCapacity);

/*
 * Exports of avimemo.dll, append-only:
 *   1 GetAVIMemoFile          2 GetAVIMemoFileInfo    3 GetAVIZMetaRootFile
 *   4 GetAVIZMetaRootFileBC   5 GetAVIZMetaStringInfo 6 GetAVIZMetaRootFileEx
 *   7 GetAVIZMetaRootFileBCEx 8 GetAVIMemoFileW       9 GetAVIMemoFileInfoW
 *  10 GetAVIZMetaRootFileW   11 GetAVIZMetaRootFileBCW
 *  12 GetAVIZMetaRootFileExW 13 GetAVIZMetaRootFileBCExW
 * On 32-bit Windows the functions use the standard calling convention, so
 * the import libraries hold the decorated names (_GetAVIMemoFile@12, ...)
 * that importing the plain names takes; on 64-bit Windows nothing is
 * decorated.
 */

#ifdef __cplusplus
}
#endif

#endif /* AVIMEMO_H */
