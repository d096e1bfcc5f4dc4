#pragma once
// The materials transfer window ("انتقال مصالح"): a quantity of a material
// at a price per unit that enters ("افزایش") or leaves ("كاهش") the project,
// from or to another project chosen with "...". "ثبت" writes the pair of
// mirrored rows in one transaction; nothing is posted to any book.

#include <QDialog>

#include "construction/materials_transfers.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class AmountEdit;
class DateEdit;
class Database;

class MaterialsTransferWindow : public QDialog {
  Q_OBJECT
 public:
  MaterialsTransferWindow(Database& db, qint64 projectId, const QString& projectName, QWidget* parent = nullptr);

  // -3 saved, -4 the save failed, 0 cancelled.
  int outcome() const { return outcome_; }
  MaterialsTransfer typedTransfer() const;
  // The other project, as "..." chooses it.
  void setOtherProject(qint64 id, const QString& name);
  void chooseOtherProject();
  void save();

  DateEdit* edttarikh;
  QRadioButton* radafzayesh;
  QRadioButton* radkahesh;
  QComboBox* dcmbmasaleh;
  AmountEdit* dedtsize;
  QComboBox* dcmbvahed;
  AmountEdit* dedtprice;
  QLineEdit* dedtcode;
  QLineEdit* dedtprjname;
  QPushButton* btnprjsel;
  QLineEdit* edtsum;
  QComboBox* dcmbakhsh;
  QLineEdit* dedttv;
  QPushButton* btnok;
  QPushButton* btncan;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showTotal();

  Database& db_;
  qint64 projectId_;
  QString projectName_;
  QString tarikhv_;
  qint64 otherId_ = 0;
  int outcome_ = 0;
};

// Opens the window for a new transfer of the project; gives whether it was saved.
bool openMaterialsTransfer(Database& db, qint64 projectId, const QString& projectName, QWidget* parent);
