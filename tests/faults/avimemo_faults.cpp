// avimemo with faults injected, for the tests of its limits where no ulimit
// reaches (Windows under Wine) and natively:
//
//   avimemo_faults alloc FIRST COUNT ARGS...   the tool, whose allocations
//                                              FIRST .. FIRST + COUNT - 1
//                                              (counted from 1 once it has
//                                              started) are refused
//   avimemo_faults thread STARTED ARGS...      the tool, of whose threads
//                                              only STARTED can be started
//                                              (where the link wraps
//                                              pthread_create: Windows)
//
// ARGS are the tool's own.  The refusals come from this program's operator
// new and pthread_create; the tool is the library avimemo_tool unchanged.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "batch/batch_summary.h"
#include "command/run_command.h"
#include "platform/command_line.h"

#if defined(_WIN32)
#include <pthread.h>
#endif

namespace {

bool gCounting = false;
unsigned long gAllocations = 0, gFirst = 0, gCount = 0;
long gThreadsLeft = -1;  // -1: no limit

}  // namespace

void* operator new(std::size_t n) {
  if (gCounting) {
    const unsigned long k = __atomic_add_fetch(&gAllocations, 1, __ATOMIC_RELAXED);
    if (k >= gFirst && k < gFirst + gCount) throw std::bad_alloc();
  }
  void* p = std::malloc(n > 0 ? n : 1);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

#if defined(_WIN32)
extern "C" int __real_pthread_create(pthread_t* thread, const pthread_attr_t* attr,
                                     void* (*start)(void*), void* arg);
extern "C" int __wrap_pthread_create(pthread_t* thread, const pthread_attr_t* attr,
                                     void* (*start)(void*), void* arg) {
  if (gThreadsLeft >= 0 && __atomic_sub_fetch(&gThreadsLeft, 1, __ATOMIC_RELAXED) < 0)
    return EAGAIN;
  return __real_pthread_create(thread, attr, start, arg);
}
#endif

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  int skip = 0;
  if (mode == "alloc" && argc > 3) {
    gFirst = std::strtoul(argv[2], nullptr, 10);
    gCount = std::strtoul(argv[3], nullptr, 10);
    skip = 3;
  } else if (mode == "thread" && argc > 2) {
    gThreadsLeft = std::strtol(argv[2], nullptr, 10);
    skip = 2;
  } else {
    std::fputs("usage: avimemo_faults alloc FIRST COUNT ARGS... | thread STARTED ARGS...\n",
               stderr);
    return 64;
  }
  std::vector<char*> args{argv[0]};
  for (int k = 1 + skip; k < argc; ++k) args.push_back(argv[k]);
  args.push_back(nullptr);
  avimemo_cli::PrepareStandardStreams();
  gCounting = true;
  try {
    return avimemo_cli::RunCommand(static_cast<int>(args.size() - 1), args.data());
  } catch (const std::bad_alloc&) {
    std::fputs("avimemo: not enough memory\n", stderr);
    return avimemo_cli::kExitUsage;
  }
}
