/*
 * Finds the window key that opens the document behind a statement row. A fixed table pairs each
 * kind letter with its key, and the lookup scans it and hands out a pointer into it. Nothing is
 * opened here.
 */
#include "persons/statement_windows.h"

namespace {

// `kind` holds a single character, because the lookup compares it with just the first character of
// the kind it is given.
struct KindKey {
  const char* kind;
  StatementRowWindow key;
};

// One key per ledger kind, and "*" for the goods lines the detailed views show.
const KindKey kKeys[] = {
    {"a", StatementRowWindow{"persons.statementRow.a"}}, {"b", StatementRowWindow{"persons.statementRow.b"}},
    {"c", StatementRowWindow{"persons.statementRow.c"}}, {"d", StatementRowWindow{"persons.statementRow.d"}},
    {"g", StatementRowWindow{"persons.statementRow.g"}}, {"h", StatementRowWindow{"persons.statementRow.h"}},
    {"i", StatementRowWindow{"persons.statementRow.i"}}, {"j", StatementRowWindow{"persons.statementRow.j"}},
    {"k", StatementRowWindow{"persons.statementRow.k"}}, {"l", StatementRowWindow{"persons.statementRow.l"}},
    {"m", StatementRowWindow{"persons.statementRow.m"}}, {"n", StatementRowWindow{"persons.statementRow.n"}},
    {"p", StatementRowWindow{"persons.statementRow.p"}}, {"q", StatementRowWindow{"persons.statementRow.q"}},
    {"r", StatementRowWindow{"persons.statementRow.r"}}, {"s", StatementRowWindow{"persons.statementRow.s"}},
    {"t", StatementRowWindow{"persons.statementRow.t"}}, {"u", StatementRowWindow{"persons.statementRow.u"}},
    {"v", StatementRowWindow{"persons.statementRow.v"}}, {"w", StatementRowWindow{"persons.statementRow.w"}},
    {"x", StatementRowWindow{"persons.statementRow.x"}}, {"y", StatementRowWindow{"persons.statementRow.y"}},
    {"z", StatementRowWindow{"persons.statementRow.z"}}, {"*", StatementRowWindow{"persons.statementRow.*"}},
};

}  // namespace

const StatementRowWindow* statementRowWindow(const QString& kind) {
  // Only the first character counts, and case matters: "n1" finds "n", "N" finds nothing. An empty
  // kind gives an empty letter, which equals no entry.
  const QString letter = kind.left(1);
  for (const KindKey& k : kKeys)
    if (letter == QLatin1String(k.kind)) return &k.key;
  // Reached for letters without an entry, such as "e", "f" and "o", so callers must test for null.
  return nullptr;
}
