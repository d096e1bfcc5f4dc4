#pragma once
// InvoiceLineFilterDialog — the invoice-line list's filter, sort and group dialog. Its OK
// fills the list it serves (the invoice-line list, or in archive mode the
// archive window's list) through the apply function its owner gives, and
// stores the choices when asked. The list runs it without showing it when the
// stored choices say so, on refresh and after a change elsewhere.

#include <functional>

#include "invoicing/invoice_line_list.h"
#include "invoicing/ui/invoice_filter_dialog.h"

class Database;

class InvoiceLineFilterDialog : public InvoiceFilterDialog {
  Q_OBJECT
 public:
  using Apply = std::function<bool(const InvoiceLineChoices&, InvoiceLineTarget)>;
  // `prefDb` keeps the stored choices (may be null: nothing is stored).
  InvoiceLineFilterDialog(Database& db, Database* prefDb, InvoiceLineTarget target, QWidget* parent = nullptr);

  InvoiceLineTarget target() const { return target_; }
  InvoiceLineChoices choices() const;
  // A stored goods or person text becomes its box's item again.
  void setChoices(const InvoiceLineChoices& c);
  void load_boxes();
  void save_boxes();
  bool autoShow() const override;

  void setApply(Apply apply) { apply_ = std::move(apply); }
  void btnokClick() override;

  QCheckBox* chkgroup = nullptr;
  QComboBox* cmbgroup = nullptr;
  QCheckBox* chkkala = nullptr;
  QComboBox* cmbkala = nullptr;
  QCheckBox* chkshakhs = nullptr;
  QComboBox* cmbshakhs = nullptr;
  QCheckBox* chkgroupashkhas = nullptr;
  QComboBox* cmbgroupashkhas = nullptr;
  QCheckBox* chkgroupkala = nullptr;
  QComboBox* cmbgroupkala = nullptr;
  QCheckBox* chksanbar = nullptr;
  QComboBox* cmbanbar = nullptr;
  QCheckBox* chkVAT = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void openGoodsSearch(const QString& typed);
  void openPersonPicker(const QString& typed);
  // Leaving the boxes: a code becomes its goods item or person; an unknown
  // one is refused. False when the box was cleared.
  bool goodsLeft();
  bool personLeft();
  Database& db_;
  Database* prefDb_;
  InvoiceLineTarget target_;
  bool partialArticleSearch_ = true;
  bool picking_ = false;
  Apply apply_;
};
