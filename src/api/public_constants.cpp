// The public header spells out for hosts numbers that the library keeps
// under names of its own.  Each pair is tied here, so that neither side can
// change alone.
#include <cstdint>

#include "api/avimemo.h"
#include "chunks/char_code.h"
#include "chunks/header_list.h"
#include "chunks/user_comment.h"
#include "core/status.h"
#include "memo/memo_root.h"

namespace avimemo {

static_assert(AVIMEMO_ST_OK == ST_OK, "status codes");
static_assert(AVIMEMO_ST_OPEN_FAILED == ST_OPEN_FAILED, "status codes");
static_assert(AVIMEMO_ST_READ_FAILED == ST_READ_FAILED, "status codes");
static_assert(AVIMEMO_ST_ALLOC_FAILED == ST_ALLOC_FAILED, "status codes");
static_assert(AVIMEMO_ST_BAD_SIZE == ST_BAD_SIZE, "status codes");
static_assert(AVIMEMO_ST_NOT_AVI == ST_NOT_AVI, "status codes");

static_assert(AVIMEMO_CC_OTHER == CC_OTHER, "character codes");
static_assert(AVIMEMO_CC_ASCII == CC_ASCII, "character codes");
static_assert(AVIMEMO_CC_JIS == CC_JIS, "character codes");
static_assert(AVIMEMO_CC_UNICODE == CC_UNICODE, "character codes");
static_assert(AVIMEMO_CC_SJIS == CC_SJIS, "character codes");
static_assert(AVIMEMO_CC_8859_1 == CC_8859_1, "character codes");

static_assert(AVIMEMO_COMMENT_CAP == kUserCommentCap, "the comment buffer");
static_assert(AVIMEMO_MEMO_TEXT_CAP == kMemoTextCap, "each memo text buffer");
// The artist is cut from the "IART" text that the list reader delivers.
static_assert(AVIMEMO_ARTIST_CAP <= kListTextCap, "the artist");
// The most a file can declare: the item count and a chain's field count are
// 16-bit.
static_assert(AVIMEMO_MAX_ITEM_ENTRIES == UINT16_MAX, "item entries");
static_assert(AVIMEMO_MAX_FIELD_OFFSETS == UINT16_MAX, "field offsets");

}  // namespace avimemo
