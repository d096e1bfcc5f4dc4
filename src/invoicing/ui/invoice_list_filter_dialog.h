#pragma once
// InvoiceListFilterDialog — the invoice list's filter and sort dialog. Its OK fills the
// list it serves (the invoice list, or in archive mode the archive window's
// list) through the apply function its owner gives, and stores the choices
// when asked. The list runs it without showing it when the stored choices say
// so, on refresh and after a change elsewhere.

#include <functional>

#include "invoicing/invoice_list.h"
#include "invoicing/ui/invoice_filter_dialog.h"

class Database;

class InvoiceListFilterDialog : public InvoiceFilterDialog {
  Q_OBJECT
 public:
  using Apply = std::function<bool(const InvoiceListChoices&, InvoiceListTarget)>;
  // `prefDb` keeps the stored choices (may be null: nothing is stored).
  InvoiceListFilterDialog(Database* prefDb, InvoiceListTarget target, QWidget* parent = nullptr);

  InvoiceListTarget target() const { return target_; }
  // The owner list picks an invoice for the invoice window: showing presets
  // temporary invoices by date.
  void setPicker(bool on) { picker_ = on; }

  InvoiceListChoices choices() const;
  void setChoices(const InvoiceListChoices& c);
  void load_boxes();
  void save_boxes();
  bool autoShow() const override;

  void setApply(Apply apply) { apply_ = std::move(apply); }
  void btnokClick() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  Database* prefDb_;
  InvoiceListTarget target_;
  bool picker_ = false;
  Apply apply_;
};
