#pragma once
// ExpenseFilterDialog — the expense and income list's filter and sort dialog. One
// belongs to each list window, created with the window's direction; its OK
// fills the list (Tag 0) or the archive window (Tag 1) through the apply
// function its window gives, and stores the choices when asked. The list
// runs it without showing it when it opens (unless the stored choices ask for
// the dialog) and on refresh.

#include <functional>

#include "expenses/expense_filter.h"
#include "foundation/ui/filter_dialog_parts.h"

class Database;
class QCheckBox;
class QComboBox;
class QLabel;

class ExpenseFilterDialog : public FilterDialog {
  Q_OBJECT
 public:
  using Apply = std::function<bool(const ExpenseFilterChoices&, ExpenseFilterTarget)>;
  // `mode`: the direction index of the list (FMode). `prefDb` keeps the
  // stored choices (may be null: nothing is stored).
  ExpenseFilterDialog(Database& db, Database* prefDb, int mode, QWidget* parent = nullptr);

  int mode() const { return mode_; }
  ExpenseFilterTarget target() const { return target_; }
  // Tag 0 fills the list, Tag 1 the archive window.
  void setTarget(ExpenseFilterTarget target);

  ExpenseFilterChoices choices() const;
  void setChoices(const ExpenseFilterChoices& c);
  // The stored choices into the controls, then the window's direction and the
  // last 30 days.
  void load_boxesh();
  void save_boxesh();
  // Whether the stored choices ask to show the dialog when the list opens.
  bool autoShow() const override;

  void setApply(Apply apply) { apply_ = std::move(apply); }
  // OK: digits made Latin; in the shown dialog the dates are checked first;
  // then the list is filled and the choices stored when asked.
  void btnokClick() override;

  QCheckBox* chkshazineh = nullptr;
  QLabel* lblshazineh = nullptr;
  QComboBox* cmbshazineh = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void fillTypes();
  Database& db_;
  Database* prefDb_;
  int mode_;
  ExpenseFilterTarget target_ = ExpenseFilterTarget::List;
  // The direction and archive options have no control; they are kept.
  bool directionOn_ = false;
  int directionIndex_ = 0;
  bool archive_ = false;
  Apply apply_;
};
