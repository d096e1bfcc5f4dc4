#pragma once
// The controls both invoice filter dialogs share — sort field and direction,
// date and number ranges, the five kinds, the advanced pattern and compared
// value, auto-show and "store for good", OK, cancel and the advanced toggle —
// and the moves between them. The derived dialog places the rows in its own
// layout and adds its own controls.

#include <utility>

#include "foundation/ui/filter_dialog_parts.h"
#include "invoicing/invoice_filter.h"

class AmountEdit;
class DateEdit;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

// The sort row's combo boxes are `cmbfield` and `cmbtype`, the dates, the
// advanced part's controls and the foot those of FilterDialog; the advanced
// part is laid out here, with its help button and its value's digits by field.
class InvoiceFilterDialog : public FilterDialog {
  Q_OBJECT
 public:
  InvoiceFilterDialog(const QStringList& sortFields, const QStringList& textFields, const QStringList& valueFields,
                      QWidget* parent = nullptr);

  // The shared choices as the controls hold them, and back.
  InvoiceFilterBasics basics() const;
  void setBasics(const InvoiceFilterBasics& c);
  // Focuses the control a refusal names.
  void focusField(FilterField field);
  // A stored choice that opens the part leaves the focus where it is.
  bool advancedOpen() const override;
  void setAdvancedOpen(bool open) override;

  QCheckBox* chkfaknum = nullptr;
  QLineEdit* edtfaknum0 = nullptr;
  QLabel* lblfakta = nullptr;
  QLineEdit* edtfaknum1 = nullptr;
  QCheckBox* chkkharid = nullptr;
  QCheckBox* chkfoorosh = nullptr;
  QCheckBox* chkmarjoeeas = nullptr;
  QCheckBox* chkmarjoeebe = nullptr;
  QCheckBox* chkmovaghat = nullptr;

 protected:
  // The checks of the shared choices: false with the refused control
  // focused; else the number range as it runs (one side stands for both).
  bool passBasics(InvoiceFilterBasics& c);
  // The rows the derived dialog places.
  QHBoxLayout* sortRow(const QString& sortLabel, const QString& directionLabel);
  QHBoxLayout* dateRow();
  QHBoxLayout* numberRow(const QString& fromCaption, const QString& toCaption);
  QHBoxLayout* kindsRow(const QString& lead, const QString& tail);
  QWidget* advancedPanel() const { return advanced_; }
  QHBoxLayout* buttonsRow();
  // A ticked box enables its fields and takes the focus to the first one.
  void follow(QCheckBox* box, const QList<QWidget*>& fields);
  // The kinds' captions: purchase, sale, sales return, purchase return.
  void setKindCaptions(const QStringList& captions);
  // Compared fields whose value is a number: decimals, digits allowed.
  void setValueDigits(int field, int maxDigits, bool decimals);

  bool eventFilter(QObject* watched, QEvent* event) override;

  // The archive option has no control; it is kept as stored.
  bool archive_ = false;

 private:
  void valueFieldChanged(int field);
  QWidget* advanced_ = nullptr;
  CompareValue compare_;  // the value box of the advanced comparison
  QToolButton* help_ = nullptr;
  QLabel* helpText_ = nullptr;
  QList<std::pair<int, bool>> valueDigits_;  // by compared field: max digits, decimals
};
