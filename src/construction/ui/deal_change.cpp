/*
 * Chooses the window by comparing the deal's letter and passes back whether that window saved a
 * change.
 */
#include "construction/ui/deal_change.h"

#include "construction/deal_reversal.h"
#include "construction/land_deals.h"
#include "construction/ui/land_deal_window.h"
#include "construction/ui/materials_deal_window.h"
#include "construction/ui/project_expense_window.h"
#include "construction/ui/unit_invoice_window.h"
#include "construction/unit_invoices.h"

bool openDealForChange(Database& db, QChar letter, qint64 key, qint64 projectId, const QString& projectName,
                       QWidget* parent) {
  if (letter == landDealLetter()) {
    // The land window takes the whole deal, so it is read here first; the other kinds are handed
    // the key.
    const auto stored = readLandDeal(db, key);
    if (!stored) return false;
    LandDealWindow window(db, *stored, projectName, true, parent);
    window.exec();
    // The window takes this number from its settlement dialog, so a cancelled or failed save gives
    // false.
    return window.outcome() == -3;
  }
  if (letter == unitInvoiceLetter()) return editUnitInvoice(db, key, projectName, parent);
  if (letter == materialsDealLetter()) return openMaterialsDeal(db, projectId, projectName, key, parent);
  if (letter == expenseDealLetter()) return openProjectExpense(db, projectId, projectName, key, parent);
  return false;
}
