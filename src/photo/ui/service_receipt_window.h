#pragma once
// ServiceReceiptWindow — the photo studio's service receipt ("قبض عکاسي") of
// any kind: the header, the lines of services priced by type and size and of
// goods, gifts and consumables, the prepayment and the remainder, and the four
// ways to settle and save (F5 the prepayment, F7 the whole receipt, F8 the
// settlement dialog, F12 as it stands). One window is kept for the whole run;
// it stays above the main window and is hidden when closed.

#include <QHash>
#include <QImage>
#include <QWidget>
#include <functional>
#include <optional>

#include "goods/article_row.h"
#include "photo/photo_receipt_save.h"
#include "photo/receipt_settlement.h"
#include "photo/ui/photo_receipt_window.h"

class AmountEdit;
class Database;
class DateEdit;
class DateSpinner;
class PhotoGiftsModel;
class PhotoLinesModel;
class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QToolButton;

class ServiceReceiptWindow : public PhotoReceiptWindow {
  Q_OBJECT
 public:
  explicit ServiceReceiptWindow(Database& db, QWidget* parent = nullptr);
  ~ServiceReceiptWindow() override;

  // The window the program keeps, over `parent` (made on first use, and again
  // when the parent went).
  static ServiceReceiptWindow& shared(Database& db, QWidget* parent);

  // A new receipt of kind 0-3 (sale, purchase, sales return, purchase return).
  void openNew(int kind);
  // A stored receipt for a change; false when it is gone.
  bool openChange(qint64 fid);

  // The window's parts the settle paths and the tests use.
  void cmbfkhChange();
  void setmondeh2();
  void spnewClick();
  // Adds the entry line as a line; false when a question stopped it.
  bool addLine();
  void showProfit();
  // The receipt as the window holds it.
  PhotoReceiptToSave receiptToSave() const;
  bool isChange() const { return newchgrec == -2; }

  // Header
  QComboBox* cmbfkh = nullptr;
  QComboBox* cmbPersonKind = nullptr;
  QPushButton* BtnHesab = nullptr;
  QToolButton* spshakhs = nullptr;
  DateEdit* edttarikhanjam = nullptr;
  DateSpinner* UpDownAnjam = nullptr;
  QLineEdit* edtsaatanjam = nullptr;
  QFrame* shBuy = nullptr;
  // Lines
  QTableView* DBGrid2 = nullptr;
  AmountEdit* edtkol = nullptr;
  QPushButton* BitBtn8 = nullptr;
  // Article entry
  QLineEdit* edtkalas = nullptr;
  QComboBox* cmbtype = nullptr;
  QComboBox* cmbsize = nullptr;
  AmountEdit* edttedad = nullptr;
  QComboBox* cmbvahed = nullptr;
  AmountEdit* edtghymat = nullptr;
  QPushButton* BitBtn1 = nullptr;
  // Settlement
  // Other
  QPushButton* BitBtn10 = nullptr;
  QPushButton* btnprn = nullptr;
  QPushButton* BitBtn3 = nullptr;
  QPushButton* BitBtn11 = nullptr;
  QPushButton* btnPref = nullptr;
  QPushButton* BitBtn13 = nullptr;
  // Gifts panel
  QFrame* Panel7 = nullptr;
  QTableView* DBGrid3 = nullptr;
  QPushButton* BitBtn2 = nullptr;
  QPushButton* BitBtn7 = nullptr;
  QPushButton* BitBtn5 = nullptr;
  // Settings panel
  QFrame* pnlConfig = nullptr;
  QRadioButton* radmiyangeen = nullptr;
  QRadioButton* radrooz = nullptr;
  QRadioButton* radnochange = nullptr;
  QCheckBox* chkPrintRemain = nullptr;
  QPushButton* btnOKConfig = nullptr;
  QPushButton* btnCanConfig = nullptr;

  PhotoLinesModel* lines() const { return lines_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  PhotoReceiptField checkReceipt() override;
  void focusField(PhotoReceiptField field) override;
  PhotoSettleRequest settleRequest() const override;
  void showRemainder() override { setmondeh2(); }
  void saveReceipt() override;
  PhotoWindowPrefs currentPrefs() const override;
  void resetForShow() override;
  void clearForNext() override { spnewClick(); }
  void closing() override { dropPerson(); }
  bool takeEntryLine() override;
  bool holdsUnsavedWork() const override;

 private:
  int kind() const;
  void showKindColour();
  void loadPriceRule();
  void fillSuggestions();
  void openArticleSearch(const QString& typed);
  void setArticle(const ArticleRow& row);
  void refreshArticlePanel();
  void priceFromList();
  void unitChanged(int index);
  void personKindChanged(int index);
  void pickPerson();
  void dropPerson();
  void nameLeft();
  void newGift();
  void showGifts();
  void saveSettings();
  double shownTotal() const;
  QString printBalanceLines() const;

  PhotoLinesModel* lines_;
  PhotoGiftsPanel giftsPanel_;
  std::optional<ArticleRow> article_;
  double oldInvRemain = 0;
  QImage picture_;
  QString oldName_;
  qint64 personCode_ = -1;  // BtnHesab's tag: -1 a casual name
  bool personHasAccount_ = false;
  QWidget* lastedt = nullptr;
  // An article was picked into the entry line since the last line was added.
  bool entryPending_ = false;
  // A stored receipt as it was opened for a change.
  std::optional<PhotoReceipt> opened_;
};

// Opens the stored receipt of a statement row or list for a change.
void loadPhotoReceipt(Database& db, QWidget* parent, qint64 fid);
