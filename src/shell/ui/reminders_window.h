#pragma once
// RemindersWindow — the reminder notes: the list of notes (all, or those of a range of
// days), the edit area where a note is written or changed, delete and print.
// Its check box runs and stops the main window's due check.

#include <QDialog>
#include <functional>

#include "shell/reminders.h"

class Database;
class DateEdit;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class RemindersWindow : public QDialog {
  Q_OBJECT
 public:
  // `timerOn` tells whether the due check runs; `setTimer` starts or stops it.
  RemindersWindow(Database& db, Database* prefDb, std::function<bool()> timerOn, std::function<void(bool)> setTimer,
          QWidget* parent = nullptr);
  // Stops following the focus before the window's parts go: the focus moves
  // while they are destroyed.
  ~RemindersWindow() override;

  // Lists the notes again; false when a range date is not valid.
  bool fillList();
  void newNote();
  void changeNote();
  // Saves the note of the edit area; false when refused.
  bool saveNote();
  void cancelEdit();
  void deleteNotes();
  void printNotes();
  bool editing() const { return mode_ != Mode::Closed; }

  QCheckBox* chkTimer = nullptr;
  QCheckBox* chkRange = nullptr;
  DateEdit* edtFrom = nullptr;
  DateEdit* edtTo = nullptr;
  QPushButton* btnConfirm = nullptr;
  QPushButton* btnRefresh = nullptr;
  QTreeWidget* lv = nullptr;
  DateEdit* edtDate = nullptr;
  QLineEdit* edtTime = nullptr;
  QLineEdit* edtNote = nullptr;
  QPushButton* btnSave = nullptr;
  QPushButton* btnCancel = nullptr;
  QPushButton* btnNew = nullptr;
  QPushButton* btnChange = nullptr;
  QPushButton* btnDelete = nullptr;
  QPushButton* btnPrint = nullptr;
  QPushButton* btnSelect = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void done(int result) override;

 private:
  enum class Mode { Closed, New, Change };
  QMetaObject::Connection focusFollower_;
  void openEditArea(Mode mode);
  void showSelected();
  QList<qint64> selectedKeys() const;
  Database& db_;
  Database* prefDb_;
  std::function<bool()> timerOn_;
  std::function<void(bool)> setTimer_;
  Mode mode_ = Mode::Closed;
  qint64 changing_ = 0;
};
