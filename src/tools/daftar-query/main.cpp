// The query tool's reader of an SQLite file (shell/query_child.h): the
// program starts it for one query or one typed statement of the
// administrator's (shell/query_execute_child.h), writes the request on its standard input
// and reads the result from its standard output; the reader limits its own
// address space before it opens the file, and the program kills it when the
// query's time is up.
//
//   daftar-query < request

#include <new>

#include "shell/query_child.h"

int main() {
  try {
    return serveQueryRequest(0, 1);
  } catch (const std::bad_alloc&) {
    return kQueryReaderOutOfMemory;
  }
}
