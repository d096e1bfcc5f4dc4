#pragma once
// The archive commands the person statement and the cheque register reach
// through their window keys, run under the wait window.

class ActionHost;

void provideRowArchiveCommands(ActionHost& host);
