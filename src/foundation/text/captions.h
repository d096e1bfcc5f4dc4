#pragma once
// Access keys of Persian captions. Qt draws the letter an "&" marks as a run
// of text of its own: an Arabic-script letter then loses its joins to the
// letters beside it and the word looks misspelled ("ت&غيير" is drawn "ت غيير").
// A caption keeps its "&" only on a letter of another script (a Latin one);
// on a Persian letter the mark is dropped from the drawn text (an underline
// there would also read as a mark of the script: under "ا" it looks like
// "إ") while the key still works: the windows' setCaption
// (foundation/ui/captions.h) registers it apart.

#include <QKeySequence>
#include <QString>

// The position of the "&" that marks the access key ("&&" is a plain "&"),
// -1 when there is none.
int mnemonicPosition(const QString& caption);
// True when the letter at `index` of `text` joins the letter before or after
// it (marks such as vowel signs are looked through).
bool joinsNeighbour(const QString& text, int index);
// True when the caption's "&" marks a letter that joins a neighbour.
bool mnemonicSplitsJoining(const QString& caption);

struct DrawnCaption {
  QString text;      // what is drawn: the caption, or the caption without its "&"
  QKeySequence key;  // the access key the caption asked for (Alt + its letter), empty for none
  bool keyHidden = false;  // the drawn text marks no letter: the key is registered apart
};
DrawnCaption drawnCaption(const QString& caption);

// The caption without its access-key mark ("&&" becomes "&").
QString captionWithoutMnemonic(const QString& caption);
