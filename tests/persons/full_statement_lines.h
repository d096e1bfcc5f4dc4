#pragma once
// The full statement's lines as its list shows them, and their comparison
// with the lines a test expects, for the tests that read the statement back.

#include <gtest/gtest.h>

#include <QList>
#include <QStringList>

#include "persons/full_statement.h"

// The cells 1 to 9 of every line.
inline QList<QStringList> fullStatementLines(const FullStatementModel& m) {
  QList<QStringList> out;
  for (int r = 0; r < m.rowCount(); ++r) {
    QStringList cells;
    for (int c = kFullBalance; c < kFullColumns; ++c) cells << m.cellText(r, c);
    out << cells;
  }
  return out;
}

// Line by line; every line shown is listed when their count differs.
inline void expectStatementLines(const QList<QStringList>& shown, const QList<QStringList>& expected) {
  QString listed;
  for (const QStringList& l : shown) listed += l.join(QStringLiteral(" | ")) + QLatin1Char('\n');
  ASSERT_EQ(shown.size(), expected.size()) << listed.toStdString();
  for (int r = 0; r < shown.size(); ++r)
    EXPECT_EQ(shown[r].join(QStringLiteral(" | ")).toStdString(), expected[r].join(QStringLiteral(" | ")).toStdString())
        << "line " << r + 1;
}
