#pragma once
// The settings files of this computer, all in the data folder. Ini files keep
// Booleans as "1"/"0" and match their sections and keys without regard to case.

#include <QString>

// The program's own ini file (fonts, print and window options, the version of
// the last database structure update).
QString programIniPath();
// The feature switches of this installation (section `version`).
QString activationDataPath();
// Check boxes and edits of windows and panels, one section per window.
QString panelStatesPath();
// The card-terminal settings (section `gen`).
QString posPrefPath();
// The update check's state (section `gen`).
QString updateInfoPath();
