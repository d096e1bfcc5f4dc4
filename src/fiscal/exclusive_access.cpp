/*
 * Puts the user's consent and the database's exclusive hold in front of archive work. The
 * functions that give a hold are layered: the innermost takes it or throws, the middle one asks
 * first, the outer one turns the throw into a message. A null pointer means the work must not
 * start.
 */
#include "fiscal/exclusive_access.h"

#include "fiscal/fiscal_texts.h"
#include "foundation/db/database.h"
#include "foundation/failures.h"
#include "foundation/messages.h"

namespace {
const QString kCaption = QStringLiteral("** *  *   * توجه *   *  * **");
QString othersUsingText() { return fiscaltext::othersUsing(); }
}  // namespace

std::unique_ptr<ExclusiveAccess> takeExclusiveAccess(Database& db) {
  std::unique_ptr<ExclusiveAccess> alone = ExclusiveAccess::take(db);
  if (!alone) throw AppError(othersUsingText());
  return alone;
}

bool othersConnected(Database& db) {
  // A hold this connection already has ends the probe here; going on would reach releaseAlone and
  // take it from the work relying on it.
  if (db.heldAlone()) return false;
  // The answer is good for this moment only, since another session may connect once releaseAlone
  // has run.
  if (!db.holdAlone()) return true;
  db.releaseAlone();
  return false;
}

std::unique_ptr<ExclusiveAccess> confirmExclusiveAccess(Database& db, bool isClient) {
  if (isClient) {
    inform(kCaption, QStringLiteral("عمل بایگانی فقط از طریق کامپیوتر مرکزی امکان پییر می باشد"), {.fontSize = 11});
    return nullptr;
  }
  if (!ask(kCaption, QStringLiteral("هنگام انجام عمل بایگانی هیچ کاربری به جز خود شما نباید در حال استفاده از برنامه باشد \rدر صورتی که چنین می باشد ، دکمه «بلی» را انتخاب کنید"), DefaultAnswer::No, {.fontSize = 11})) return nullptr;
  if (!confirm(kCaption, QStringLiteral("در صورتی که کاربران دیگری در حال استفاده از برنامه باشند\r****!! !!!!!! اطلاعات ناقص خواهند شد !!!!!! !!****\rدر صورتی که کاربران دیگر در حال استفاده از برنامه نمی باشنددکمه بلی را بفشارید"), DefaultAnswer::No, {.fontSize = 11})) return nullptr;
  if (showDlg(0, kCaption, QStringLiteral("آیا فقط خود شما در حال استفاده از برنامه حسابداری می باشید؟\r\nدر صورتی که چنین نباشد\r\n* *  *  *اطلاعات ناقص خواهند شد* *  *   *"), MB_YESNO, 10, QStringLiteral("Tahoma"), 0, true) != MR_YES) return nullptr;
  return takeExclusiveAccess(db);
}

std::unique_ptr<ExclusiveAccess> confirmExclusiveAccessOrSay(Database& db, bool isClient, const QString& caption) {
  try {
    return confirmExclusiveAccess(db, isClient);
  } catch (const std::exception& e) {
    failWith(caption, QString(), e);
    return nullptr;
  }
}
