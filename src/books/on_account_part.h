#pragma once
// The part of a document's settlement put on another person's account: the
// person and the amount as typed. The person-to-person dialog gives it to the
// invoice, expense and construction settlements, which post it with their
// document.

#include <QString>

struct a_shkhas {
  QString esm;
  QString mablagh;

  bool operator==(const a_shkhas&) const = default;
};
