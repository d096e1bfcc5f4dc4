#pragma once
// The SMS lists and their members: the member-list window (a grid edited in
// place, a search, the filter to one list, the send to the members), the
// list editor and the member editor. Every write goes through the member
// check and the store (shell/sms_members.h).

#include <QDialog>
#include <QWidget>

class Database;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class QTableWidget;
class QDataWidgetMapper;
class SmsMembersModel;

// The navigator's buttons, each shown only where the window has it.
struct SmsNavigator {
  QPushButton* first = nullptr;
  QPushButton* prior = nullptr;
  QPushButton* next = nullptr;
  QPushButton* last = nullptr;
  QPushButton* insert = nullptr;
  QPushButton* remove = nullptr;
  QPushButton* post = nullptr;
  QPushButton* cancel = nullptr;
};

class SmsMembersWindow : public QWidget {
  Q_OBJECT
 public:
  SmsMembersWindow(Database& db, QWidget* parent = nullptr);
  ~SmsMembersWindow() override;

  // The open window, or null.
  static SmsMembersWindow* instance();
  // showMemberForm: the open window, else a new one; shown in front.
  static SmsMembersWindow* showMemberForm(Database& db, QWidget* parent);

  SmsMembersModel* model() const { return model_; }
  QSortFilterProxyModel* proxy() const { return proxy_; }
  // Fills the list box again from the lists.
  void reloadLists();
  // The one-list filter: every member, or the list chosen in the box.
  void applyListFilter();
  void search();
  void refresh();
  void sendToMembers();
  void openMemberEditor();
  void openListEditor();
  // The row in edit posted, or the current row moved back to it.
  bool postEdit();

  QCheckBox* CheckBox1 = nullptr;
  QComboBox* DBLookupComboBox1 = nullptr;
  QPushButton* BitBtn3 = nullptr;
  QPushButton* btnsort = nullptr;
  QComboBox* CmbSearch = nullptr;
  QLineEdit* edtsearch = nullptr;
  QPushButton* btnsearch = nullptr;
  QTableView* DBGrid1 = nullptr;
  SmsNavigator nav;
  QPushButton* BitBtn1 = nullptr;
  QPushButton* BitBtn2 = nullptr;
  QPushButton* btnrefresh = nullptr;
  QPushButton* BitBtn4 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void currentRowChanged(int row);
  int currentSourceRow() const;
  void selectSourceRow(int row);

  Database& db_;
  SmsMembersModel* model_;
  QSortFilterProxyModel* proxy_;
  bool movingBack_ = false;
};

// TsFrmNewList: the lists, their name and description.
class SmsListsDialog : public QDialog {
  Q_OBJECT
 public:
  SmsListsDialog(Database& db, QWidget* parent = nullptr);

  // showNewListForm: the dialog, modal.
  static void showNewListForm(Database& db, QWidget* parent);

  void reload();
  void goTo(int row);
  void insertList();
  bool postList();
  void cancelEdit();
  void deleteList();
  bool changed() const;

  QLineEdit* edtName = nullptr;
  QLineEdit* edtDescr = nullptr;
  QTableWidget* grid = nullptr;
  SmsNavigator nav;
  QPushButton* btnrefresh = nullptr;

 public:
  // Closing asks about an unsaved list (Yes, No, Cancel).
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // The lists read again, the one of key `keep` shown (else the first).
  void fillGrid(qint64 keep);
  void showRow(int row);

  Database& db_;
  int current_ = -1;
  bool inserting_ = false;
};

// TsFrmNewMember: one member at a time over the member window's rows.
class SmsMemberDialog : public QDialog {
  Q_OBJECT
 public:
  SmsMemberDialog(Database& db, SmsMembersModel* model, int row, QWidget* parent = nullptr);
  ~SmsMemberDialog() override;

  int currentRow() const;
  // The edits written to the row and the row posted.
  bool save();
  void insertMember();
  void reloadLists();

  QComboBox* listKey = nullptr;
  QLineEdit* memName = nullptr;
  QLineEdit* memMobiles = nullptr;
  QLineEdit* birthdate = nullptr;
  QLineEdit* emails = nullptr;
  QLineEdit* maryDate = nullptr;
  QLineEdit* favorits = nullptr;
  QLineEdit* descr = nullptr;
  QLineEdit* groupClass = nullptr;
  QComboBox* sex = nullptr;
  QComboBox* maryStatus = nullptr;
  QPushButton* btnsave = nullptr;
  SmsNavigator nav;
  QPushButton* BitBtn1 = nullptr;

 public:
  // Closing asks about an unsaved member (Yes, No, Cancel).
  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool leave();
  void moveTo(int row);
  void showListOf(int row);

  Database& db_;
  SmsMembersModel* model_;
  QDataWidgetMapper* mapper_;
  int keptListKey_ = -1;
};
