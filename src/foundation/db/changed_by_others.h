#pragma once
// The refusal of a change or delete whose row another user changed or deleted
// since it was read (or is deleting at the same moment): the transaction rolls
// back, the books stay as they were, and the user is told so as a refusal,
// not as a program error.

#include "foundation/db/database.h"
#include "foundation/db/db_texts.h"

// Raised by a writer that finds its row gone or changed; the text is the
// refusal the user reads (with the row's description where the writer knows it).
class ChangedByOthers : public AppError {
 public:
  using AppError::AppError;
};

// Whether `error` is that refusal, and its text.
inline bool isChangedByOthers(const std::exception& error) {
  return dynamic_cast<const ChangedByOthers*>(&error) != nullptr;
}
inline QString changedByOthersText(const std::exception& error) {
  if (const auto* c = dynamic_cast<const ChangedByOthers*>(&error)) return c->text();
  return dbtext::rowChangedOrDeleted();
}
