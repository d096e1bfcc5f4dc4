#pragma once
// DateRangeDialog — the date-range dialog of list filters and reports: "from" and
// "to" dates, or, with "از" unchecked, no range at all.

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class DateEdit;
class DateSpinner;

// Results: 1 a range, 6 no range wanted, 2 cancelled.
constexpr int kDateRangeChosen = 1;
constexpr int kDateRangeNone = 6;
constexpr int kDateRangeCancelled = 2;

class DateRangeDialog : public QDialog {
  Q_OBJECT
 public:
  // With `presetRange` the edits show today minus 40 days .. today when shown.
  explicit DateRangeDialog(bool presetRange, QWidget* parent = nullptr);
  void setRange(const QString& from, const QString& to);

  QLabel* caption = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  DateEdit* edtt1 = nullptr;
  DateEdit* edtt2 = nullptr;
  QLabel* Label1 = nullptr;
  DateSpinner* ud1 = nullptr;
  DateSpinner* ud2 = nullptr;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;

 public slots:
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void fromToggled();
  void okClicked();
  bool presetRange_;
  bool preset_ = false;
};

// The dialog preset to today minus 40 days .. today; the texts come out only
// for the result 1.
int getDateRange(QString& from, QString& to, QWidget* parent = nullptr);
// The same preset to the given texts.
int getDateRangeFrom(QString& from, QString& to, const QString& initialFrom, const QString& initialTo,
                     QWidget* parent = nullptr);
