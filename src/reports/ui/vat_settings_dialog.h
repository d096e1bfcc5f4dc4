#pragma once
// VatSettingsDialog — the per-year VAT settings: old-style VAT on or off, and
// per solar year the VAT and levy percents and the seasonal report's
// threshold. VatTermsDialog — the terms the user accepts before choosing VAT.

#include <QDialog>

#include "reports/vat_settings.h"

class AmountEdit;
class Database;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

class VatTermsDialog : public QDialog {
  Q_OBJECT
 public:
  explicit VatTermsDialog(QWidget* parent = nullptr);
  QPushButton* btnAccept = nullptr;
  QPushButton* btnRefuse = nullptr;
};

class VatSettingsDialog : public QDialog {
  Q_OBJECT
 public:
  explicit VatSettingsDialog(Database& db, QWidget* parent = nullptr);

  // After a save: the VAT type window should open next.
  bool reviewGoods() const { return reviewGoods_; }

  // Loads the year's values into the fields (none: "0").
  void loadYear(const QString& year);
  // The save button's work; the dialog closes when it saved.
  void save();
  // The year box's pop-up item.
  void deleteYear();

  QRadioButton* radDisbale = nullptr;
  QRadioButton* radEnable3State = nullptr;
  QWidget* pnlVATConfig = nullptr;
  QComboBox* cmbYear = nullptr;
  AmountEdit* edtVAT = nullptr;
  AmountEdit* edtMUT = nullptr;
  QLineEdit* edtTotalVAT = nullptr;
  QCheckBox* chkTTMS = nullptr;
  AmountEdit* edtLimit = nullptr;
  QLabel* lblLimit = nullptr;
  QLabel* lblRial = nullptr;
  QPushButton* btnSave = nullptr;
  QPushButton* btnCancel = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void enableChosen(bool on);
  void ttmsToggled(bool on);
  void showTotal();
  void yearTextChanged(const QString& text);
  // Leaving the year box: false when it refused the text.
  bool leaveYear();
  void fillYears();
  VatSettingsForm form() const;
  // The loaded year's row as read, when `year` is the loaded year.
  std::optional<QVariantList> rowAsRead(const QString& year) const;
  Database& db_;
  bool reviewGoods_ = false;
  QString loadedYear_;
  // The loaded year's row as read (empty: it had none), for the save and the
  // delete to compare with.
  QVariantList loadedRow_;
  bool settingUp_ = true;
};
