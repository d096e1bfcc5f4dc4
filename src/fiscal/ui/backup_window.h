#pragma once
// BackupWindow: saving the whole database into a backup file of a chosen
// folder, or putting one back (fiscal/database_backup.h). The opener decides
// which of the two it allows. Its exit button ends the program: the opener
// reads exitChosen() after it closed.

#include <QDialog>

class Database;
class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class BackupWindow : public QDialog {
  Q_OBJECT
 public:
  explicit BackupWindow(Database& db, QWidget* parent = nullptr);

  void allowSave(bool on);
  void allowRestore(bool on);
  bool exitChosen() const { return exit_; }

  // The folder listed, with a trailing "/"; openFolder lists another one,
  // false (the path box showing the folder listed again) when `folder` is none.
  QString folder() const { return folder_; }
  bool openFolder(const QString& folder);

  QLabel* Label1 = nullptr;
  QComboBox* ShellComboBox1 = nullptr;  // the folder as a path box
  QListWidget* ShellListView1 = nullptr;  // its folders and backup files
  QLabel* Label2 = nullptr;  // the folder's path
  QPushButton* SpeedButton1 = nullptr;  // up one folder
  QPushButton* SpeedButton2 = nullptr;  // new folder
  QPushButton* Button2 = nullptr;  // save
  QPushButton* Button1 = nullptr;  // restore
  QPushButton* Button3 = nullptr;  // back
  QPushButton* Button4 = nullptr;  // exit

  void Button2Click();
  void Button1Click();
  void SpeedButton1Click();
  void SpeedButton2Click();
  void Button4Click();

 public slots:
  void done(int result) override;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void refresh();
  void enterItem(QListWidgetItem* item);
  // Enter in the path box and in the list (eventFilter).
  void enterFromPathBox();
  void enterFromList();
  // The button Enter goes on to from a file: restore, else save, else back.
  QPushButton* confirmButton() const;
  void checkOpenTransaction();
  void remember(const QString& file);

  Database& db_;
  QString folder_;
  bool exit_ = false;
  bool started_ = false;
};
