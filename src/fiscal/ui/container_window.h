#pragma once
// The container window: a small file manager around the backup container.
// The user picks a folder, saves a container of the books there, or picks a
// container (or its first volume) and restores the books from it; it also
// copies, moves, renames and deletes files and makes and removes folders.

#include <QDialog>
#include <QStringList>

class Database;
class QAction;
class QCheckBox;
class QFileSystemModel;
class QLabel;
class QListWidget;
class QRadioButton;
class QTreeView;
class QTreeWidget;

class ContainerWindow : public QDialog {
 public:
  enum class Mode { Save, Restore };
  ContainerWindow(Database& db, Mode mode, QWidget* parent = nullptr);
  ~ContainerWindow() override;

  // The folder whose files are listed.
  QString currentFolder() const { return folder_; }
  void setFolder(const QString& folder);

  QTreeView* dl = nullptr;  // folders
  QLabel* lblpath = nullptr;
  QListWidget* fl = nullptr;  // files "*.s??"
  QTreeWidget* lvinfo = nullptr;  // the clicked container's header
  QLabel* lblincorrectext = nullptr;
  QCheckBox* chknewdb = nullptr;
  QRadioButton* radno = nullptr;
  QRadioButton* raddefault = nullptr;
  QRadioButton* radfast = nullptr;
  QRadioButton* radmax = nullptr;
  QListWidget* lsbdata = nullptr;
  QAction* ACTsave = nullptr;
  QAction* actload = nullptr;
  QAction* actcopy = nullptr;
  QAction* actcut = nullptr;
  QAction* actpaste = nullptr;
  QAction* actnewfolder = nullptr;
  QAction* actdel = nullptr;
  QAction* actrename = nullptr;
  QAction* actdelfolder = nullptr;
  QAction* actinfo = nullptr;
  QAction* actclose = nullptr;
  QAction* actexit = nullptr;

  void refreshFiles();
  void showHeaderOf(const QString& path);
  void save();
  void restore();
  void copyOrCut(bool move);
  void paste();
  void deleteFiles();
  void newFolder();
  void deleteFolder();
  void rename();

 protected:
  void done(int result) override;

 private:
  QStringList selectedFiles() const;
  // The one file chosen in the list; empty, after saying so, when none or
  // several are.
  QString oneSelectedFile() const;
  void readSettings();
  void writeSettings();

  Database& db_;
  QFileSystemModel* folders_ = nullptr;
  QString folder_;
  QStringList remembered_;
  bool moving_ = false;
};
