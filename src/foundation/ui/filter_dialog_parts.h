#pragma once
// Parts every filter dialog repeats: its last row of buttons, the check
// boxes that switch their fields on, the value box of a comparison, and the
// base of the dialogs with the shared advanced part (FilterDialog below).

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class AmountEdit;
class DateEdit;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QWidget;
struct FilterAdvancedChoices;
enum class FilterDateField;

// A combo box holding `items`.
QComboBox* filterCombo(QWidget* parent, const QStringList& items);
// A stored choice put back: the item at `index`, the first one when out of range.
void setComboIndex(QComboBox* combo, int index);

// OK and cancel, and apart from them the advanced button, which stays down
// while the advanced part shows; made with their captions and added to
// `layout` in one row.
struct FilterButtons {
  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;
  QPushButton* advanced = nullptr;
};
FilterButtons addFilterButtons(QWidget* dialog, QBoxLayout* layout, const QString& okCaption,
                               const QString& cancelCaption, const QString& advancedCaption);

// A ticked box enables its fields and takes the focus to the first of them;
// cleared, it disables them.
void enableWithBox(QCheckBox* box, const QList<QWidget*>& fields);

// The value an advanced filter compares a field with: an amount (page 0,
// `edtsaghf`) or, for a date field, a date (page 1, `edtsaghfDate`).
struct CompareValue {
  QStackedWidget* stack = nullptr;
  AmountEdit* amount = nullptr;
  DateEdit* date = nullptr;
};
CompareValue makeCompareValue(QWidget* parent);
void showCompareDate(const CompareValue& value, bool date);

// FilterDialog — the base of a list's filter and sort dialog with the shared
// advanced part (FilterAdvancedChoices of foundation/filter_parts.h): a text
// field matched with the pattern the user writes and a value field compared
// with an amount or a date, shown and hidden by the advanced button, and the
// dialog's foot (auto-show and save boxes, OK, cancel, advanced).
//
// The derived dialog starts its layout with addSortAndDates, makes its own
// controls and calls addAdvancedPart and addFoot where they stand, so that
// the controls keep the order the user moves through; it reads and puts back
// the advanced choices with readAdvanced and showAdvanced and gives autoShow
// and btnokClick.
class FilterDialog : public QDialog {
  Q_OBJECT
 public:
  // Whether the stored choices ask to show the dialog first.
  virtual bool autoShow() const = 0;
  // OK: the dialog's checks, its list filled, the choices stored when asked.
  virtual void btnokClick() = 0;
  // Shows the dialog when the stored choices ask for it, else runs its OK.
  void openOrApply();

  virtual bool advancedOpen() const;
  // Shows or hides the advanced part (closed, it is disabled too); the
  // advanced button follows, and as the button goes down the part takes the
  // focus.
  virtual void setAdvancedOpen(bool open);

  QComboBox* cmbfield = nullptr;  // the sort field
  QComboBox* cmbtype = nullptr;  // ascending, descending
  QCheckBox* chkstarikh = nullptr;  // the date range is on
  DateEdit* edttarikh0 = nullptr;
  QLabel* lblta = nullptr;
  DateEdit* edttarikh1 = nullptr;
  QComboBox* cmbadf = nullptr;  // the text field
  QComboBox* cmbadadd = nullptr;  // like, not like
  QLineEdit* edtaddress = nullptr;  // the pattern
  QComboBox* cmbadf2 = nullptr;  // the value field
  QComboBox* cmboperands = nullptr;
  AmountEdit* edtsaghf = nullptr;  // the value as an amount
  DateEdit* edtsaghfDate = nullptr;  // the value as a date
  QCheckBox* chkautoshow = nullptr;
  QCheckBox* chksave = nullptr;
  QPushButton* btnok = nullptr;
  QPushButton* btncan = nullptr;
  QPushButton* btnadvanced = nullptr;

 protected:
  explicit FilterDialog(QWidget* parent = nullptr);

  // A grid added to `layout` with the first two rows: the sort field and
  // its direction after `sortLabel`, and the date range's box with the two
  // dates (`toLabel` between them), which the box switches on. The dialog's
  // own rows go on in the grid.
  QGridLayout* addSortAndDates(QBoxLayout* layout, const QString& sortLabel, const QStringList& sortFields,
                               const QStringList& directions, const QString& rangeBox, const QString& toLabel);
  // The date range's box and dates put back (a date mask reads empty), and
  // its fields on or off.
  void showDates(bool on, const QString& fromDate, const QString& toDate);
  void enableDates(bool on);
  // After the dates' check of the shown dialog (checkFilterDates): the
  // refused field takes the focus (false); else the range's dates, a
  // one-digit day repaired, go back into their fields (true).
  bool passDates(FilterDateField refused, const QString& fromDate, const QString& toDate);

  // What the advanced part offers and how it behaves.
  struct AdvancedPart {
    QString help;  // the line above it about the wildcards
    QStringList textFields;
    QStringList matches;  // like, not like
    QStringList valueFields;
    int dateField = 0;  // the value field that compares a date
    int patternLength = 0;  // the most characters of the pattern; 0: no limit of its own
    bool trimPatternEnd = false;  // blanks at the pattern's end go when it is left
    bool focusPattern = false;  // opening focuses the pattern, else the text field
  };
  // Makes the advanced part in three rows (the help, the text field with its
  // match and pattern, the value field with its operator and value) and adds
  // it to `layout`. The pattern loses its leading blanks as it is typed; a
  // change of value field empties the value and shows the edit it takes.
  void addAdvancedPart(QBoxLayout* layout, const AdvancedPart& part);
  // The auto-show and the save boxes, one under the other, then the row of
  // OK, cancel and the advanced button (addFilterButtons); OK runs
  // btnokClick, cancel rejects, the advanced button opens and closes the part.
  void addFoot(QBoxLayout* layout, const QString& autoShowCaption, const QString& saveCaption,
               const QString& okCaption, const QString& cancelCaption, const QString& advancedCaption);

  // The advanced part's choices as the controls hold them (the value from the
  // edit of its field), and back into the controls (a date mask as empty).
  // Whether the part is open is set apart, with setAdvancedOpen.
  void readAdvanced(FilterAdvancedChoices& c) const;
  void showAdvanced(const FilterAdvancedChoices& c);

  // Enter moves on to the next control and Shift+Enter back; on a button
  // Enter presses it.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void setDates(const QString& fromDate, const QString& toDate);
  QWidget* advanced_ = nullptr;
  CompareValue compare_;  // the value box of the advanced comparison
  int dateField_ = 0;
  QWidget* focusOnOpen_ = nullptr;
};
