/*
 * Gives the shared settlement dialog a land deal's header and the callback that saves it.
 */
#include "construction/ui/land_settlement_dialog.h"

#include "books/session.h"

LandSettlementDialog::LandSettlementDialog(Database& db, const LandDeal& deal, const QString& projectName,
                                           bool change, const DealPaymentEntry& payment, QWidget* parent)
    : DealSettlementDialog(
          db, deal.header(), projectName, payment,
          [&db, deal, projectName, change](const DealPayment& pay, const QString& caption) {
            // The deal is captured by value but db by reference, so db must outlive the dialog.
            return settleLandDeal(currentPostingContext(db), LandDealSave{deal, pay, projectName, change}, caption);
          },
          parent) {}
