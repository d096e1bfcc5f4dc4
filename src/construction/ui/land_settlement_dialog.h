#pragma once
// The settlement of a land deal ("تسويه - معامله زمين"): the deal settlement
// dialog of its member, whose "ثبت سند" saves the deal and every posting
// (settleLandDeal).

#include "construction/ui/deal_settlement_dialog.h"

class LandSettlementDialog : public DealSettlementDialog {
  Q_OBJECT
 public:
  // A new deal starts at zero; a change starts from `payment` (the stored
  // amounts and lines).
  LandSettlementDialog(Database& db, const LandDeal& deal, const QString& projectName, bool change,
                       const DealPaymentEntry& payment, QWidget* parent = nullptr);
};
