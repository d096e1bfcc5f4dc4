#pragma once
// Our own small ini reader and writer, for the ini files and `newPref.config`
// of the data folder.
//
// Sections and keys match without regard to letter case, as the platform the
// files come from matches them; the case written first is kept in the file.
// Every save goes through a temporary file and a rename, so a failed write
// leaves the previous file whole. Values are read by the platform's rules: an
// integer that does not parse gives the default, and a Boolean is an integer
// that is not 0 ("1" and "0" are written).

#include <QString>
#include <QStringList>
#include <vector>

class IniFile {
 public:
  // Reads the file when it exists; a missing file reads as empty.
  explicit IniFile(const QString& path);

  const QString& path() const { return path_; }
  // Whether the file existed when it was read (or has been saved since).
  bool existed() const { return existed_; }

  bool hasKey(const QString& section, const QString& key) const;
  QStringList sections() const;
  QStringList keys(const QString& section) const;

  QString readString(const QString& section, const QString& key, const QString& def = QString()) const;
  int readInt(const QString& section, const QString& key, int def) const;
  bool readBool(const QString& section, const QString& key, bool def) const;
  double readFloat(const QString& section, const QString& key, double def) const;

  // Changes the value in memory; save() writes the file.
  void writeString(const QString& section, const QString& key, const QString& value);
  void writeInt(const QString& section, const QString& key, int value);
  void writeBool(const QString& section, const QString& key, bool value);
  void writeFloat(const QString& section, const QString& key, double value);
  void removeKey(const QString& section, const QString& key);

  // Writes the whole file through a temporary file. Throws AppError with the
  // system's error text when the file cannot be written.
  void save();

  // One key of one file: open, read or write, close.
  static QString read(const QString& path, const QString& section, const QString& key,
                      const QString& def = QString());
  static void write(const QString& path, const QString& section, const QString& key, const QString& value);

  // Integer text by the platform's rules (decimal, "$" or "0x" hexadecimal,
  // blanks around it allowed); false when it is not one.
  static bool parseInt(const QString& text, int* value);

 private:
  struct Line {
    bool isEntry = false;
    QString key;  // as written
    QString value;
    QString raw;  // comments and blank lines, kept as they were
  };
  struct Section {
    QString name;  // empty for the lines before the first header
    std::vector<Line> lines;
  };

  const Section* findSection(const QString& name) const;
  Section& sectionFor(const QString& name);
  const Line* findEntry(const QString& section, const QString& key) const;
  void parse(const QString& text);

  QString path_;
  bool existed_ = false;
  std::vector<Section> sections_;
};
