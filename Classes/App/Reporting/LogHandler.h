#pragma once

// Log handler slots: the engine's log lines can be handed to a function per upload level.
// The engine's log (and with it the scripts' print) calls the info slot with each line and then
// with "\n"; the error and cash slots are there for the upload to install into, and are never
// called by the log itself.

enum LogLevelUpload {
  LogLevelUploadCash = 0,
  LogLevelUploadError = 1,
  LogLevelUploadInfo = 2,
};

typedef int (*LogHandlerFunc)(const char* text);

// Stores the handler (or none) in the info slot for a level above 1, the error slot for 1 and
// the cash slot for 0; a negative level changes nothing.
void SetLogHandler(LogHandlerFunc handler, int level);
LogHandlerFunc GetLogHandler(int level);

// Longest text handed to a handler; longer lines are cut (16384 characters).
constexpr unsigned kLogHandlerTextMax = 16384;
