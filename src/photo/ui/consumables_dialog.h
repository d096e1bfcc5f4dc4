#pragma once
// ConsumablesDialog — the pick dialog of the consumables: the date, the article
// (chosen in the goods search picker), the quantity in its main or second
// unit, the price (the article's buy price, in the unit chosen) and a
// description. Kind "a" takes from stock, "k" returns.

#include <QDialog>
#include <optional>

#include "goods/goods_search.h"
#include "photo/consumables.h"

class ActionHost;
class AmountEdit;
class Database;
class DateEdit;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QToolButton;

class ConsumablesDialog : public QDialog {
  Q_OBJECT
 public:
  ConsumablesDialog(Database& db, QChar kind, QWidget* parent = nullptr);

  // Opens the goods search picker with the typed text; the chosen article
  // becomes the dialog's.
  void pickArticle();
  // Takes the article of a goods row (the picker's choice): its main unit
  // first, with the buy price of one.
  void setArticle(const ArticleRow& row);
  // OK: an article and a quantity above 0 are needed.
  void confirm();
  // What the dialog gives after OK.
  ConsumableMove move() const;

  QFrame* shKahesh = nullptr;  // the red band of a return to stock
  DateEdit* edttarikh = nullptr;
  QLineEdit* edtkala = nullptr;
  QToolButton* btnPick = nullptr;
  AmountEdit* edttedad = nullptr;
  QComboBox* cmbvahed = nullptr;
  AmountEdit* edtghymat = nullptr;
  QLineEdit* edtsharh = nullptr;
  QPushButton* btnOk = nullptr;
  QPushButton* btnCancel = nullptr;
  double fjoz = 1;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The unit chosen: the value follows it when it changes.
  void unitChosen(int index);

  Database& db_;
  QChar kind_;
  std::optional<ArticleRow> article_;
  ConsumableUnits units_;
  int unitIndex_ = -1;  // the unit the value stands for
};

// The consumables actions: the pick dialog, then the movement.
void runConsumablesAction(ActionHost& host, ConsumableDirection direction);
