#pragma once
// DayBookFilterDialog — the day book's filter and sort dialog. It serves one page of
// the day book (the journal, or the ledger tab shown) or the archive window;
// its OK fills the list it serves through the apply function its window gives
// and stores the choices when asked. The window runs it without showing it
// when the stored choices say so, on refresh and for a bank statement.

#include <array>
#include <functional>

#include "expenses/day_book_filter.h"
#include "foundation/ui/filter_dialog_parts.h"

class Database;
class QCheckBox;
class QComboBox;
class QWidget;

class DayBookFilterDialog : public FilterDialog {
  Q_OBJECT
 public:
  using Apply = std::function<bool(const DayBookFilterChoices&, const DayBookScope&)>;
  // `prefDb` keeps the stored choices (may be null: nothing is stored).
  DayBookFilterDialog(Database& db, Database* prefDb, const DayBookScope& scope, QWidget* parent = nullptr);

  const DayBookScope& scope() const { return scope_; }
  // Another ledger tab: the bank controls show on the bank tab only, and the
  // range and dates follow the tab.
  void setTab(int tab);

  DayBookFilterChoices choices() const;
  void setChoices(const DayBookFilterChoices& c);
  // The stored choices of the page's group into the controls (the caller's
  // bank stands when its box is ticked), then the page's rules and the last
  // days' dates.
  void load_boxes();
  void save_boxes();
  // The page's rules and dates (at creation and at every showing).
  void preparePage();
  // Whether the stored choices ask to show the dialog first.
  bool autoShow() const override;

  void setApply(Apply apply) { apply_ = std::move(apply); }
  // OK: digits made Latin; in the shown dialog the dates are checked first;
  // then the list is filled and the choices stored when asked.
  void btnokClick() override;

  QCheckBox* chkuser = nullptr;
  QComboBox* cmbuser = nullptr;
  QCheckBox* chkezafeh = nullptr;
  QCheckBox* chkchange = nullptr;
  QCheckBox* chkdel = nullptr;
  QCheckBox* chkdar = nullptr;
  QCheckBox* chkpar = nullptr;
  QCheckBox* chknone = nullptr;
  std::array<QCheckBox*, kFilterBookCount> bookBoxes{};
  QCheckBox* chkbes_bed = nullptr;
  QComboBox* cmbbes_bed = nullptr;
  QCheckBox* chksbank = nullptr;
  QComboBox* cmbbank = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void applyPageControls();
  Database& db_;
  Database* prefDb_;
  DayBookScope scope_;
  QWidget* books_ = nullptr;
  // The archive option has no control; it is kept as stored.
  bool archive_ = false;
  Apply apply_;
};
