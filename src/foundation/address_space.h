#pragma once
// A process's own limit on its memory: what it maps now and a budget more,
// set once and for good (RLIMIT_AS cannot be raised again). The query tool's
// reader runs under it, and tests of readers of hostile files hold a child to
// it. Header-only, so the reader program takes it without the kernel's library.

#include <QFile>
#include <QtGlobal>
#include <sys/resource.h>
#include <unistd.h>

// Grows the stack's mapping by a megabyte while the address space has no
// limit yet: a stack that had to grow once the heap had taken the limit would
// end the process with SIGSEGV, where a refused allocation is told as memory.
[[gnu::noinline]] inline void reserveStackBeforeLimit() {
  volatile char pages[1 << 20];
  for (size_t i = 0; i < sizeof pages; i += 4096) pages[i] = 0;
}

// Limits the address space to what the process maps now (its program, its
// libraries, its stack) and `budget` more. False when it could not be set.
inline bool limitAddressSpace(qint64 budget) {
  reserveStackBeforeLimit();
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) return false;
  bool ok = false;
  const qint64 pages = statm.readLine().split(' ').value(0).toLongLong(&ok);
  if (!ok || pages <= 0) return false;
  const rlim_t limit = static_cast<rlim_t>(pages * ::sysconf(_SC_PAGESIZE) + budget);
  const rlimit both{limit, limit};
  return ::setrlimit(RLIMIT_AS, &both) == 0;
}
