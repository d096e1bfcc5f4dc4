#pragma once
// The small dialogs around the projects list: the new or changed project
// ("پروژه"), the list's sort and date filter ("مرتب سازي") and the project
// picker other windows use ("انتخاب پروژه").

#include <QDialog>
#include <QList>
#include <optional>

#include "construction/projects.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class DateEdit;
class Database;

class ProjectDialog : public QDialog {
  Q_OBJECT
 public:
  // `project.proId` 0 for a new project.
  ProjectDialog(Database& db, const ProjectRecord& project, QWidget* parent = nullptr);

  // -3 once saved.
  int outcome() const { return outcome_; }
  qint64 savedId() const { return savedId_; }

  QLineEdit* edtcode;
  QLineEdit* edttarikh;
  QLineEdit* edtname;
  QLineEdit* edtmark;
  QLineEdit* edttozihat;
  QPushButton* btnok;
  QPushButton* btncan;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void save();
  Database& db_;
  ProjectRecord project_;
  int outcome_ = 0;
  qint64 savedId_ = 0;
};

class ProjectSortDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ProjectSortDialog(QWidget* parent = nullptr);

  // The choices the dialog shows; what was last confirmed.
  ProjectListOrder order() const { return order_; }
  void btnokClick();

  QComboBox* cmbsort;
  QRadioButton* radasc;
  QRadioButton* raddesc;
  QCheckBox* chktarikh;
  DateEdit* edttarikh1;
  DateEdit* edttarikh2;
  QLabel* lblta;
  QPushButton* btnok;
  QPushButton* btncan;

 private:
  ProjectListOrder order_;
};

class ProjectPickerDialog : public QDialog {
  Q_OBJECT
 public:
  explicit ProjectPickerDialog(Database& db, QWidget* parent = nullptr);

  std::optional<ProjectRecord> chosen() const;
  void search();

  QLineEdit* edtsearch;
  QRadioButton* radname;
  QRadioButton* radcode;
  QRadioButton* radmark;
  QTableWidget* grid;
  QPushButton* btnok;
  QPushButton* btncan;

 private:
  QList<ProjectRecord> projects_;
  QList<int> shown_;
};
